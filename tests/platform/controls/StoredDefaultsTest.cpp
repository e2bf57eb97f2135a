// A control as it comes from its constructor writes nothing but its place and tab order: every
// other published value is its default, so a form file carries only what the user changed.
#include "ControlsFixtures.h"

#include <set>

#include "classes/FormText.h"
#include "classes/Writer.h"
#include "controls/ComCtrls.h"

namespace {
// Values a fresh control writes by nature, as the original IDE writes them too: its place, its
// tab order, and a list's item height, which has no default.
bool WrittenByNature(const std::string& name) {
    static const std::set<std::string> names{"Left",   "Top",      "Width",
                                             "Height", "TabOrder", "ItemHeight"};
    return names.count(name) > 0;
}
} // namespace

TEST_F(ControlsTest, AFreshControlOfEveryRegisteredClassWritesOnlyItsPlace) {
    for (TClass klass : RegisteredClasses()) {
        if (!klass->InheritsFrom(TControl::StaticClass()) ||
            klass->InheritsFrom(TCustomForm::StaticClass()) || !klass->Factory ||
            std::string(klass->Name).rfind("TTest", 0) == 0)
            continue;
        SCOPED_TRACE(klass->Name);
        TOwned<TForm> form(TForm::Create(nullptr));
        form->SetName("Form1");
        auto* control = static_cast<TControl*>(klass->NewInstance(form.get()));
        control->SetName("Control1");
        const TFormObjectNode* written = nullptr;
        TFormObjectNode tree;
        if (auto* sheet = dynamic_cast<TTabSheet*>(control)) {
            // A sheet lives in a page control.
            auto* pages = TPageControl::Create(form.get());
            pages->SetName("Pages1");
            pages->SetParent(form.get());
            sheet->SetPageControl(pages);
            tree = WriteComponentTree(form.get());
            ASSERT_EQ(tree.Children.size(), 1u);
            ASSERT_EQ(tree.Children[0].Children.size(), 1u);
            written = &tree.Children[0].Children[0];
        } else {
            control->SetParent(form.get());
            tree = WriteComponentTree(form.get());
            ASSERT_EQ(tree.Children.size(), 1u);
            written = &tree.Children[0];
        }
        std::vector<std::string> extra;
        for (const auto& prop : written->Properties)
            if (!WrittenByNature(prop.Name))
                extra.push_back(prop.Name + " = " + FormValueToText(prop.Value));
        EXPECT_EQ(extra, std::vector<std::string>{}) << PrintFormText(*written);
    }
}
