// One parser of system text (named by KVR_SYS_PARSER) on any bytes: it either gives a result
// or raises EKVRSysError naming the file and a line; anything else is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pKVRSysParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const KVRSysParse::TParser* parser = [] {
        for (const KVRSysParse::TParser& p : KVRSysParse::Parsers())
            if (std::strcmp(p.Name, KVR_SYS_PARSER) == 0) return &p;
        std::abort();
    }();
    const TKVRSysText text{"/fuzz/input", std::string(reinterpret_cast<const char*>(data), size)};
    try {
        parser->Run(text);
    } catch (const EKVRSysError& e) {
        if (e.Message().rfind("/fuzz/input:", 0) != 0) std::abort();
    }
    return 0;
}
