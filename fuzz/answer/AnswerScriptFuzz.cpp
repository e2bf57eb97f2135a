// The answer-script parser on any bytes: it either raises EAnswerScriptError or gives steps
// that each name what they act on.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AnswerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    // Declared before the try, so that the checks below can read it once parsing has succeeded.
    std::vector<TAnswerStep> steps;
    try {
        steps = ParseAnswerScript(script);
    } catch (const EAnswerScriptError&) {
        return 0;
    }
    for (const TAnswerStep& step : steps) {
        // The runner quotes Source in its failure messages, so a step of any kind must carry it.
        if (step.Source.empty()) std::abort();
        switch (step.Kind) {
        case TAnswerStep::Click:
        case TAnswerStep::Text:
        case TAnswerStep::Check:
        case TAnswerStep::Page:
            // Index is checked for all four kinds, though the runner reads it just for Check and
            // Page.
            if (step.Target.empty() || step.Index < 0) std::abort();
            break;
        case TAnswerStep::Key:
            // A Key step without keys would play as nothing.
            if (step.Keys.empty()) std::abort();
            break;
        case TAnswerStep::Snapshot:
            if (step.Value.empty()) std::abort();
            break;
        case TAnswerStep::Close:
            break;
        }
    }
    return 0;
}
