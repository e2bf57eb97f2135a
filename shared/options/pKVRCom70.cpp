#include "pKVRCom70.h"

#include "Registry.h"

TKVRDsgnGlobalEditorOptions KVRDsgnGetOptions() {
    TOwned<TRegIniFile> registry(TRegIniFile::Create(KVRDsgnOptionsKey));
    return KVRDsgnIntToOptions(
        registry->ReadInteger(KVRDsgnOptionsSection, KVRDsgnOptionsValue, KVRDsgnOptionsDefault));
}

TKVRDsgnGlobalEditorOptions KVRDsgnIntToOptions(int32_t mask) {
    TKVRDsgnGlobalEditorOptions options;
    for (int n = 0; n <= static_cast<int>(geoSetOI); ++n)
        if (static_cast<uint32_t>(mask) & (1u << n))
            options.Include(static_cast<TKVRDsgnGlobalEditorOption>(n));
    return options;
}

int32_t KVRDsgnOptionsToInt(const TKVRDsgnGlobalEditorOptions& options) {
    int32_t mask = 0;
    for (int n = 0; n <= static_cast<int>(geoSetOI); ++n)
        if (options.Contains(static_cast<TKVRDsgnGlobalEditorOption>(n))) mask += 1 << n;
    return mask;
}

// TODO(lead): KVRDsgnGetJPEGResource needs TJPEGImage and TPicture, which the platform does
// not have yet: open the "JPEG" resource as a TResourceStream, and when it is longer than 0
// bytes load a TJPEGImage from it and assign it to the picture (image freed in a clean-up
// block, stream released in every case).
void KVRDsgnGetJPEGResource(HMODULE instance, const std::string& resourceName, TPicture* picture) {
    (void)instance;
    (void)resourceName;
    (void)picture;
    throw EAbstractError("KVRDsgnGetJPEGResource is not available yet");
}
