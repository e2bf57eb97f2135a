// kvride edit: a row's Edit run with a scripted user, and the picture of an editor's dialog.
#pragma once

#include "CliInspectForm.h"

TCliCommand EditCommand();

// Runs the Edit of the row at `path` for the session's selection with a user who looks at the
// first dialog (written to `file` as a PNG) and cancels. EPropertyError when no dialog opens.
void SnapshotEditorDialog(TInspectorSession& session, const std::string& path,
                          const std::string& file);
