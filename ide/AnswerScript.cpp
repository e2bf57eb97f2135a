/*
 * Turns the text of an answer script into the steps that the runner plays, or throws at the first
 * step it cannot read. The script is first cut at its semicolons with the escapes left in; then
 * the verb of a piece decides how the rest of it is read. Nothing is played or looked up here, so
 * a control name is not checked against a dialog. Escapes are resolved after the cut, and just for
 * the values of text and snapshot.
 */
#include "AnswerScript.h"

#include <cctype>
#include <utility>

namespace {

// Windows' virtual-key codes of the keys a script can name.
const std::pair<const char*, int> NamedKeys[] = {
    {"Return", 0x0D},    {"Enter", 0x0D},    {"Escape", 0x1B}, {"Esc", 0x1B},  {"Tab", 0x09},
    {"Space", 0x20},     {"Up", 0x26},       {"Down", 0x28},   {"Left", 0x25}, {"Right", 0x27},
    {"PageUp", 0x21},    {"PageDown", 0x22}, {"Home", 0x24},   {"End", 0x23},  {"Delete", 0x2E},
    {"Backspace", 0x08}, {"Insert", 0x2D},   {"F1", 0x70},     {"F2", 0x71},   {"F4", 0x73},
};

// Being noreturn, it can end ParseKey and the default case of Unescape without a value to return
// there.
[[noreturn]] void Fail(const std::string& step, const std::string& what) {
    throw EAnswerScriptError("answer script: step '" + step + "': " + what);
}

// Splits at the semicolons that are not escaped; escapes stay for the step to resolve.
std::vector<std::string> SplitSteps(const std::string& script) {
    std::vector<std::string> steps;
    std::string current;
    for (size_t i = 0; i < script.size(); ++i) {
        char c = script[i];
        // The backslash and the character after it are copied together, so an escaped semicolon
        // does not end the step: "text A=x\;y;close" gives "text A=x\;y" and "close". A backslash
        // that ends the script is copied as a plain character.
        if (c == '\\' && i + 1 < script.size()) {
            current += c;
            current += script[++i];
        } else if (c == ';') {
            steps.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece has no semicolon after it. It is pushed even when empty, and
    // ParseAnswerScript drops blank pieces.
    steps.push_back(current);
    return steps;
}

// The step is passed along for the messages; the text is the part to resolve.
std::string Unescape(const std::string& step, const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) Fail(step, "a lone '\\' at the end; write \\\\ for a backslash");
        char next = text[++i];
        switch (next) {
        case 'n':
            out += '\n';
            break;
        case ';':
            out += ';';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            Fail(step, std::string("unknown escape \\") + next + " (known: \\n, \\;, \\\\)");
        }
    }
    return out;
}

// Modifiers are cut off the front one at a time, in whatever order they come, and what remains
// must be a key. "Ctrl+Shift+a" sets Ctrl and Shift and ends with VirtualKey 0x41 and Char 'a'.
TAnswerKey ParseKey(const std::string& step, const std::string& token) {
    TAnswerKey key;
    std::string rest = token;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus at the very end is no separator, so "Ctrl+" is refused as an unknown key instead
        // of leaving an empty one.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string modifier = rest.substr(0, plus);
        if (SameText(modifier, "Ctrl"))
            key.Ctrl = true;
        else if (SameText(modifier, "Shift"))
            key.Shift = true;
        else if (SameText(modifier, "Alt"))
            key.Alt = true;
        else
            Fail(step, "unknown modifier '" + modifier + "' (Ctrl, Shift or Alt)");
        rest = rest.substr(plus + 1);
    }
    for (const auto& [name, vk] : NamedKeys)
        if (SameText(rest, name)) {
            key.VirtualKey = vk;
            return key;
        }
    // The virtual-key code of a letter or digit is its upper-case ASCII code, while Char keeps the
    // case as written. A capital letter does not set Shift. The cast is needed because isalnum is
    // undefined for negative values.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        char c = rest[0];
        key.VirtualKey = std::toupper(static_cast<unsigned char>(c));
        key.Char = c;
        return key;
    }
    Fail(step, "unknown key '" + rest + "'");
}

// Takes the next word off the front of rest, which is changed; "" means that no word is left, and
// the key loop stops on it. The unsigned comparison keeps bytes above 0x7F inside a word.
std::string Word(std::string& rest) {
    rest = TrimLeft(rest);
    size_t end = 0;
    while (end < rest.size() && static_cast<unsigned char>(rest[end]) > ' ')
        ++end;
    std::string word = rest.substr(0, end);
    rest = rest.substr(end);
    return word;
}

} // namespace

std::vector<TAnswerStep> ParseAnswerScript(const std::string& script) {
    std::vector<TAnswerStep> steps;
    for (const std::string& raw : SplitSteps(script)) {
        std::string source = Trim(raw);
        if (source.empty()) continue; // "a; ;b" and a trailing ";" are harmless
        TAnswerStep step;
        step.Source = source;
        // Read from raw and not from the trimmed source, because blanks at the end of a text step
        // belong to its value.
        std::string rest = TrimLeft(raw);
        std::string verb = Word(rest);
        // Verbs must match exactly, in lower case, whereas key and modifier names go through
        // SameText.
        if (verb == "click") {
            step.Kind = TAnswerStep::Click;
            step.Target = Word(rest);
            if (step.Target.empty() || !Trim(rest).empty()) Fail(source, "expected 'click NAME'");
        } else if (verb == "text") {
            step.Kind = TAnswerStep::Text;
            // The value runs to the end of the step untrimmed: blanks are part of it.
            std::string body = TrimLeft(rest);
            // The first equals sign divides name and value, so "text Edit1=a=b" types "a=b".
            size_t eq = body.find('=');
            if (eq == std::string::npos) Fail(source, "expected 'text NAME=VALUE'");
            step.Target = Trim(body.substr(0, eq));
            if (step.Target.empty()) Fail(source, "expected a control name before '='");
            step.Value = Unescape(source, body.substr(eq + 1));
        } else if (verb == "check") {
            step.Kind = TAnswerStep::Check;
            step.Target = Word(rest);
            std::string index = Word(rest);
            std::string state = Word(rest);
            if (step.Target.empty() || !TryStrToInt(index, step.Index) || step.Index < 0 ||
                (state != "on" && state != "off") || !Trim(rest).empty())
                Fail(source, "expected 'check NAME INDEX on|off'");
            step.On = state == "on";
        } else if (verb == "key") {
            step.Kind = TAnswerStep::Key;
            for (std::string token = Word(rest); !token.empty(); token = Word(rest))
                step.Keys.push_back(ParseKey(source, token));
            if (step.Keys.empty()) Fail(source, "expected 'key KEYS'");
        } else if (verb == "close") {
            step.Kind = TAnswerStep::Close;
            if (!Trim(rest).empty()) Fail(source, "'close' takes nothing after it");
        } else if (verb == "page") {
            step.Kind = TAnswerStep::Page;
            step.Target = Word(rest);
            std::string index = Word(rest);
            if (step.Target.empty() || !TryStrToInt(index, step.Index) || step.Index < 0 ||
                !Trim(rest).empty())
                Fail(source, "expected 'page NAME INDEX'");
        } else if (verb == "snapshot") {
            step.Kind = TAnswerStep::Snapshot;
            // The file name runs to the end of the step, blanks inside it included.
            step.Value = Unescape(source, Trim(rest));
            if (step.Value.empty()) Fail(source, "expected 'snapshot FILE'");
        } else {
            Fail(source,
                 "unknown step '" + verb + "' (click, text, check, key, close, page, snapshot)");
        }
        steps.push_back(std::move(step));
    }
    return steps;
}
