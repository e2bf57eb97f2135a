// kvride edit: a row's Edit run with a scripted user, and the picture of an editor's dialog.
#pragma once

#include "CliInspectForm.h"

TCliCommand EditCommand();

// Runs the Edit of the row at `path` for the session's selection with a user who looks at the
// first dialog (written to `file` as a PNG) and cancels. False when no dialog opened (the
// row's editor has none); the editor's class is then in `editor`.
bool SnapshotEditorDialog(TInspectorSession& session, const std::string& path,
                          const std::string& file, std::string& editor);
