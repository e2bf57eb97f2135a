// The scripted user of the commands that run editors with dialogs (edit, verb): the --answer
// option, and how a run with it is reported.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "AnswerRunner.h"
#include "Json.h"

// What --help says of the answer script.
extern const char* const AnswerScriptHelp;

// The steps of --answer: the script itself, or @FILE for a script kept in a file (a final
// line break of the file is dropped). A script that does not parse is a wrong command line
// (EUsageError); a file that cannot be read, EFOpenError.
std::vector<TAnswerStep> AnswerStepsOption(const std::string& answer);

// The sentences a run leaves to say: dialogs the script left open, steps not played, and a
// snapshot asked for when no dialog opened.
std::vector<std::string> AnswerProblems(const TAnswerRunner& runner, const std::string& snapshot);
bool SnapshotMissing(const TAnswerRunner& runner, const std::string& snapshot);

// Adds "dialogs", "stepsUsed", "stepsLeft", "abandoned" and "snapshot" to a JSON object.
void AddAnswerJson(TJson& object, const TAnswerRunner& runner, const std::string& snapshot);
// One line per dialog and how it closed ("no dialog opened" for none), and the snapshot.
void PrintAnswerText(std::ostream& out, const TAnswerRunner& runner, const std::string& snapshot);
