// kvride without a command: the demo. It loads the packages, opens the built-in demo form,
// prints the inspector of a few of its components and writes pictures of what the editors
// paint and of their dialogs to the --out folder (default out/demo), then lists them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "AnswerRunner.h"
#include "CliEdit.h"
#include "CliInspectForm.h"
#include "InspectorPainter.h"
#include "Palette.h"

namespace {

namespace fs = std::filesystem;

// The first of the paths that the inspector shows for the selection, or "".
std::string FirstRow(TObjectInspector& inspector, std::initializer_list<const char*> paths) {
    for (const char* p : paths)
        if (inspector.FindRow(p)) return p;
    // The empty result is for the caller to judge; the cell pictures treat it as an error.
    return "";
}

// What the steps of the demo share: the session they work on and the lists they add to. Context
// and session are held by reference and must outlive it. Failures decide the exit code, while
// skipped pictures do not. RunDefault fills the fields by position, so their order matters.
struct TDemo {
    TCliContext& Context;
    TInspectorSession& Session;
    fs::path Folder;
    TJson Written = TJson::Array();
    std::vector<std::string> Files;
    std::vector<std::string> Failures;
    std::vector<std::string> Skipped;

    // Only forms the path; the file is created by whoever saves to it.
    std::string File(const std::string& name) { return (Folder / name).string(); }
    // The plain editor served a row whose dialog was to be shown: without the editors' package
    // that is why, otherwise the editor's switch is off.
    void NoDialog(const std::string& shows, const std::string& editor) {
        // Asked about one package, so the joined text is either its name or empty, and that picks
        // the reason given below.
        const std::string missing = JoinNames(MissingPackages(Session.Packages(), {"kvrshared"}));
        Skipped.push_back("no picture of " + shows + ": " + editor +
                          " serves it and has no dialog" +
                          (missing.empty() ? std::string(" (is its switch off?)")
                                           : " (the package " + missing + " is not loaded)"));
    }
    // Called after the file has been saved, so a step that throws on the way does not list it. The
    // same file goes to both lists: Files for the text output, Written for the JSON.
    void Wrote(const std::string& file, const std::string& what) {
        Files.push_back(file);
        Written.Add(TJson::Object({{"file", file}, {"shows", what}}));
    }
    // Runs one step; a failure is reported and the demo goes on with the next.
    void Try(const std::string& what, const std::function<void()>& step) {
        // Files already recorded by a failing step stay in the lists, since nothing is rolled
        // back.
        try {
            step();
        } catch (const std::exception& e) {
            Failures.push_back(what + ": " + e.what());
        }
    }
    // Some steps ignore the result and call it just for the selection it makes. It has to come
    // before an inspector is built on the session's designer.
    std::vector<TComponent*> Select(const std::string& name) {
        return SelectComponents(Session.Form(), name);
    }
};

// Takes the rows visible at the moment of the call, so rows must be expanded beforehand to have
// their children included.
TJson InspectorJson(TObjectInspector& inspector) {
    TJson rows = TJson::Array();
    for (TInspectorRow* r : inspector.VisibleRows())
        rows.Add(RowJson(*r));
    return rows;
}

// Runs the component's verb with a user who looks at its first dialog (written to `file`) and
// closes it. False when the verb opened no dialog.
bool SnapshotVerbDialog(TInspectorSession& session, TComponent* component, const std::string& verb,
                        const std::string& file) {
    // The editor is looked up by the class of the component, and TOwned releases it on each way
    // out, exceptions included.
    TOwned<TComponentEditor> editor(
        CreateComponentEditor(session.Registrations().ComponentEditorOf(component->ClassType()),
                              component, session.Designer().get()));
    for (int i = 0; i < editor->GetVerbCount(); ++i) {
        if (editor->GetVerb(i) != verb) continue;
        // With no steps to play, the runner just takes the picture and the dialog is closed with
        // Cancel. It must be installed before the verb runs; its destructor brings back the
        // previous driver on return.
        TAnswerRunner runner({}, file);
        runner.Install();
        editor->ExecuteVerb(i);
        return runner.SnapshotTaken();
    }
    // A missing verb is an error, unlike a verb that ran without opening a dialog, which gives
    // false.
    throw EComponentError(editor->ClassName() + " of " + ComponentLabel(component) +
                          " has no verb \"" + verb + "\"");
}

// The second package's part: its palette page, the View Info dialog of the memory component
// (what it reads on this machine), its check-list dialog and its About box.
void DemoSystemInformation(TDemo& demo) {
    // A null record means the package was not found, and a record in a state other than Loaded
    // carries the reason. Both cases are entered as skipped, so they leave the exit code alone.
    const TPackageRecord* package = demo.Session.Packages().Find("kvrsysdsgn");
    if (!package || package->State != TPackageState::Loaded) {
        demo.Skipped.push_back(
            "no pictures of the system-information package: kvrsysdsgn is " +
            (package ? "refused: " + package->Reason : std::string("not in the package folder")));
        return;
    }
    demo.Try("the palette page KVR Sys Info", [&] {
        for (const TPalettePage& page : PalettePages(demo.Session.Registrations())) {
            if (page.Name != "KVR Sys Info") continue;
            TOwned<TBitmap> picture(RenderPalettePage(page));
            picture->SaveToPNG(demo.File("palette-kvr-sys-info.png"));
            demo.Wrote(demo.File("palette-kvr-sys-info.png"),
                       "the palette page KVR Sys Info (kvride palette --png DIR for each bitmap)");
        }
    });
    const std::string memory = "KVRSysMemory1";
    demo.Try("the View Info dialog of " + memory, [&] {
        TComponent* component = demo.Select(memory)[0];
        // The picture is listed only if a dialog opened and was written.
        if (SnapshotVerbDialog(demo.Session, component, "View Info",
                               demo.File("dialog-view-info.png")))
            demo.Wrote(demo.File("dialog-view-info.png"),
                       "View Info of " + memory + ": the memory of this machine");
    });
    // The rows hold pointers to string literals, so nothing here needs freeing.
    struct TDialogShot {
        const char* Path;
        const char* File;
        const char* Shows;
    };
    const TDialogShot dialogs[] = {
        {"DisplayInfos", "dialog-select-options.png",
         "the check-list dialog of KVRSysMemory1.DisplayInfos"},
        {"About", "dialog-vantor-about.png", "the Vantor About box of KVRSysMemory1"},
    };
    for (const TDialogShot& d : dialogs) {
        demo.Try(d.Shows, [&] {
            demo.Select(memory);
            std::string editor;
            // The call fills in editor, which is used only when no dialog showed, to name the
            // editor that served the row.
            if (SnapshotEditorDialog(demo.Session, d.Path, demo.File(d.File), editor))
                demo.Wrote(demo.File(d.File), d.Shows);
            else
                demo.NoDialog(d.Shows, editor);
        });
    }
}

// The blank line comes first, to part the table from whatever was printed above it.
void PrintInspector(std::ostream& out, TComponent* component, TObjectInspector& inspector) {
    out << "\n" << ComponentLabel(component) << "\n";
    WriteRowsTable(out, inspector.VisibleRows());
}

} // namespace

// Prepares the folder and the session, runs the steps one after another under Try, and reports at
// the end. A failure before the first Try, such as a folder that cannot be created, ends the whole
// demo; a later one inside a step costs that step alone.
int RunDefault(TCliContext& context) {
    if (!context.Arguments.empty()) throw EUsageError("unexpected " + context.Arguments[0]);
    const fs::path folder = fs::path(context.OutFolder.empty() ? "out/demo" : context.OutFolder);
    std::error_code ec;
    // The form with an error code does not throw, and a folder that already exists is no error.
    // The check below then covers both a failed creation and a path that is not a folder.
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw EFCreateError("Cannot create the folder \"" + folder.string() + "\"");
    // Declared ahead of demo, which keeps a reference to it and so has to be destroyed first.
    TInspectorSession session(context, "@demo");
    WarnMissingPackages(context, session.Packages(), {"kvrshared", "kvrsysdsgn"});
    TDemo demo{context, session, folder, TJson::Array(), {}, {}, {}};
    // With --json the standard output must hold a single JSON document, so the text parts are left
    // out here and in the steps.
    if (!context.Json) PrintPackagesText(context.Out, session.Packages());

    demo.Try("packages.json", [&] {
        const std::string file = demo.File("packages.json");
        // Binary mode keeps the line ends the same on every platform, and trunc replaces the file
        // of an earlier run.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << PackagesJson(session.Packages()).Dump() << "\n";
        // Flushing before the test brings out write errors that would otherwise stay in the buffer
        // until the stream is closed.
        if (!out.flush()) throw EFCreateError("Cannot write " + file);
    });

    // The inspector of three components, each painted with a row selected.
    struct TShown {
        const char* Component;
        // Opened in this order, so a parent stands before its child, as Font does before
        // Font.Style.
        std::vector<const char*> Expand;
        const char* Selected;
        const char* File;
    };
    const TShown shown[] = {
        {"Label1", {"Font", "Font.Style"}, "Caption", "inspector-label.png"},
        {"Shape1", {"Brush"}, "Brush", "inspector-shape.png"},
        {"DemoForm", {"BorderIcons"}, "BorderIcons", "inspector-form.png"},
    };
    TJson inspectors = TJson::Array();
    for (const TShown& s : shown) {
        demo.Try(std::string("the inspector of ") + s.Component, [&] {
            std::vector<TComponent*> selection = demo.Select(s.Component);
            // A new inspector for each component, so that the expanded rows of one do not carry
            // over to the next.
            TObjectInspector inspector(session.Designer().get());
            for (const char* path : s.Expand)
                if (TInspectorRow* row = inspector.FindRow(path)) row->Expand();
            TInspectorPaintOptions options;
            // The path is set only when the inspector has such a row; otherwise the picture is
            // painted with the default options.
            if (inspector.FindRow(s.Selected)) options.SelectedPath = s.Selected;
            TOwned<TBitmap> picture(RenderWholeInspector(inspector, options));
            picture->SaveToPNG(demo.File(s.File));
            demo.Wrote(demo.File(s.File), std::string("the Object Inspector of ") + s.Component);
            // JSON rows are collected for the one document printed at the end, while the text
            // table is printed at once. Both follow the saving of the picture, so a failed save
            // leaves the component out of either.
            if (context.Json)
                inspectors.Add(TJson::Object({{"component", selection[0]->Name()},
                                              {"class", selection[0]->ClassName()},
                                              {"rows", InspectorJson(inspector)}}));
            else
                PrintInspector(context.Out, selection[0], inspector);
        });
    }

    // Single value cells, 150 x 16, as their editors paint them.
    struct TCell {
        const char* Component;
        // Alternatives in order of preference: the first that the inspector shows is painted. For
        // the boolean cell that is ShowHint, or Transparent when there is no ShowHint row, and so
        // on to Enabled.
        std::initializer_list<const char*> Paths;
        const char* File;
        const char* Shows;
    };
    const TCell cells[] = {
        {"Label1", {"Font"}, "cell-font.png", "the font cell of Label1"},
        {"Label1",
         {"ShowHint", "Transparent", "AutoSize", "WordWrap", "Visible", "Enabled"},
         "cell-boolean.png",
         "a boolean cell of Label1"},
        {"Label1", {"Font.Style.fsBold"}, "cell-set.png", "the set element Font.Style.fsBold"},
        {"Image1", {"Picture"}, "cell-picture.png", "the picture cell of Image1"},
        {"Shape1", {"Brush"}, "cell-brush.png", "the brush cell of Shape1"},
    };
    for (const TCell& c : cells) {
        demo.Try(c.Shows, [&] {
            demo.Select(c.Component);
            TObjectInspector inspector(session.Designer().get());
            const std::string path = FirstRow(inspector, c.Paths);
            // Counts as a failure and makes the exit code 1, unlike a dialog that did not show,
            // which is only skipped.
            if (path.empty()) throw EPropertyError(std::string("no row to paint for ") + c.Shows);
            TOwned<TBitmap> cell(RenderValueCell(inspector.Row(path), 150, 16));
            cell->SaveToPNG(demo.File(c.File));
            // Names the path that was found, since with several alternatives the title does not
            // tell which row was painted.
            demo.Wrote(demo.File(c.File), std::string(c.Shows) + " (" + path + ", " +
                                              inspector.Row(path).EditorClassName() + ")");
        });
    }

    // The two dialogs of the text editors, as they first show.
    struct TDialogShot {
        // The path is that of a row of Label1, which the loop below selects anew for each dialog.
        const char* Path;
        const char* File;
        const char* Shows;
    };
    const TDialogShot dialogs[] = {
        {"Caption", "dialog-string-editor.png", "the string editor dialog of Label1.Caption"},
        {"Hint", "dialog-hint-editor.png", "the hint editor dialog of Label1.Hint"},
    };
    for (const TDialogShot& d : dialogs) {
        demo.Try(d.Shows, [&] {
            demo.Select("Label1");
            std::string editor;
            if (SnapshotEditorDialog(session, d.Path, demo.File(d.File), editor))
                demo.Wrote(demo.File(d.File), d.Shows);
            else
                demo.NoDialog(d.Shows, editor);
        });
    }

    // Selects the memory component in place of Label1, so a step added after this point has to
    // make its own selection.
    DemoSystemInformation(demo);

    // The form itself, so that the other commands can be tried on it.
    demo.Try("the demo form", [&] {
        // Written after the other steps, so the file holds the form as they left it.
        const std::string file = demo.File("demo.dfm");
        session.Form().SaveToFile(file);
        demo.Wrote(file, "the demo form, for kvride inspect, paint, set and edit");
    });

    if (context.Json) {
        // Put together only now, when the steps have finished filling the lists.
        TJson packages = TJson::Array();
        for (const TPackageRecord& p : session.Packages().Packages())
            packages.Add(TJson::Object({{"name", p.Name}, {"state", PackageStateName(p.State)}}));
        PrintJson(context, TJson::Object({{"folder", folder.string()},
                                          {"packages", packages},
                                          {"inspectors", inspectors},
                                          {"written", demo.Written},
                                          {"skipped", TJson::Strings(demo.Skipped)},
                                          {"failures", TJson::Strings(demo.Failures)}}));
    } else {
        context.Out << "\nwrote:\n";
        for (const std::string& f : demo.Files)
            context.Out << "  " << f << "\n";
    }
    // Goes to the error stream with and without --json, so the standard output stays readable by a
    // program. In JSON mode the same sentences are in the document too.
    for (const std::string& f : demo.Skipped)
        context.Err << "kvride: demo: " << f << "\n";
    for (const std::string& f : demo.Failures)
        context.Err << "kvride: demo: " << f << "\n";
    // Skipped pictures do not count: a run without the system-information package can still return
    // 0.
    return demo.Failures.empty() ? 0 : 1;
}
