// What a repaint of a list or tree view costs should not grow with the rows it does not show.
// BM_ListViewRepaintRatio: a report list view of 10,000 items scrolled to the middle against
// the same view with 20 items (both show the same page of rows), repainted in full:
//   vs_page = many-items time / page-of-items time
// BM_TreeViewRepaintRatio: a tree of 100 expanded nodes of 100 children each against one of 20
// nodes, the same way:
//   vs_page = many-nodes time / page-of-nodes time
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include "controls/ComCtrls.h"
#include "controls/Forms.h"
#include "controls/WinManager.h"

namespace {

struct TForms {
    TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
    TForms() {
        Form->SetBorderStyle(bsDialog);
        Form->SetClientSize(500, 300);
        Form->Show();
        Application->ProcessMessages();
    }
};

TListView* MakeList(TForm* form, int count, int left) {
    TListView* lv = TListView::Create(form);
    lv->SetBounds(left, 8, 230, 280);
    lv->SetParent(form);
    lv->SetViewStyle(vsReport);
    lv->Columns()->Add()->SetCaption("Name");
    lv->Columns()->Add()->SetCaption("Value");
    lv->Items()->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TListItem* item = lv->Items()->Add();
        item->SetCaption("Item " + std::to_string(i));
        item->SubItems()->Add("value " + std::to_string(i));
    }
    lv->Items()->EndUpdate();
    lv->SetTopIndex(count / 2);
    return lv;
}

TTreeView* MakeTree(TForm* form, int roots, int children, int left) {
    TTreeView* tv = TTreeView::Create(form);
    tv->SetBounds(left, 8, 230, 280);
    tv->SetParent(form);
    tv->Items()->BeginUpdate();
    for (int i = 0; i < roots; ++i) {
        TTreeNode* root = tv->Items()->Add(nullptr, "Node " + std::to_string(i));
        for (int j = 0; j < children; ++j)
            tv->Items()->AddChild(root, "Child " + std::to_string(j));
    }
    tv->Items()->EndUpdate();
    tv->FullExpand();
    tv->SetTopIndex(tv->Items()->Count() / 2);
    return tv;
}

void Repaint(TWinControl* control) {
    control->Invalidate();
    kvr_detail::PaintPending();
}

void Ratio(benchmark::State& state, TWinControl* many, TWinControl* page) {
    double manyTime = 0, pageTime = 0;
    for (auto _ : state) {
        manyTime += Seconds([&] { Repaint(many); }, 20);
        pageTime += Seconds([&] { Repaint(page); }, 20);
    }
    state.counters["vs_page"] = pageTime > 0 ? manyTime / pageTime : 0;
}

void BM_ListViewRepaintRatio(benchmark::State& state) {
    TForms forms;
    Ratio(state, MakeList(forms.Form.get(), 10000, 8), MakeList(forms.Form.get(), 20, 250));
}
BENCHMARK(BM_ListViewRepaintRatio)->Unit(benchmark::kMillisecond);

void BM_TreeViewRepaintRatio(benchmark::State& state) {
    TForms forms;
    Ratio(state, MakeTree(forms.Form.get(), 100, 100, 8), MakeTree(forms.Form.get(), 20, 0, 250));
}
BENCHMARK(BM_TreeViewRepaintRatio)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
