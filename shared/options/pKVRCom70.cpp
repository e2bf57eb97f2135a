/*
 * Reads the editor switches from the registry, converts them between integer mask and set, and
 * loads JPEG resources into pictures.
 */
#include "options/pKVRCom70.h"

#include "classes/Classes.h"
#include "graphics/Jpeg.h"
#include "registry/Registry.h"

TKVRDsgnGlobalEditorOptions KVRDsgnGetOptions() {
    TOwned<TRegIniFile> registry(TRegIniFile::Create(KVRDsgnOptionsKey));
    return KVRDsgnIntToOptions(
        registry->ReadInteger(KVRDsgnOptionsSection, KVRDsgnOptionsValue, KVRDsgnOptionsDefault));
}

TKVRDsgnGlobalEditorOptions KVRDsgnIntToOptions(int32_t mask) {
    TKVRDsgnGlobalEditorOptions options;
    // The loop ends at geoSetOI, so a switch added behind it needs a new bound here and in
    // KVRDsgnOptionsToInt. Mask 5 has bits 0 and 2 and gives geoBrushEditor and geoHintEditor.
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

void KVRDsgnGetJPEGResource(HMODULE instance, const std::string& resourceName, TPicture* picture) {
    TOwned<TResourceStream> stream(TResourceStream::Create(instance, resourceName, RT_JPEG));
    // An empty resource leaves the picture as it was.
    if (stream->Size() > 0) {
        TOwned<TJPEGImage> image(TJPEGImage::Create());
        image->LoadFromStream(stream.get());
        picture->Assign(image.get()); // the picture keeps a copy of its own
    }
}
