// The REGEDIT4 parser on any bytes: it either raises ERegistryException or gives a document
// whose text reads back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/RegistryStore.h"
#include "rtl/SysUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    kvr_detail::TRegDocument doc;
    try {
        doc = kvr_detail::ParseRegedit(text, "fuzz.reg");
    } catch (const ERegistryException&) {
        return 0;
    }
    const std::string written = kvr_detail::FormatRegedit(doc);
    try {
        if (kvr_detail::FormatRegedit(kvr_detail::ParseRegedit(written, "written.reg")) != written)
            std::abort();
    } catch (const ERegistryException&) {
        std::abort(); // what we write we must read
    }
    return 0;
}
