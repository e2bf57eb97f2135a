#include "_KVRRegDsgnEnh.h"

#include "DsgnIntf.h"

namespace KVRRegDsgnEnh {

const std::vector<TEnhancement>& Enhancements() {
    // The editors (string, hint, caption, font, boolean and set editors) come with their
    // units; each adds its rows here, keeping the order above. geoBrushEditor registers nothing.
    static const std::vector<TEnhancement> table = {};
    return table;
}

void Register() {
    const TKVRDsgnGlobalEditorOptions options = KVRDsgnGetOptions();
    for (const TEnhancement& e : Enhancements()) {
        if (!options.Contains(e.Option)) continue;
        RegisterPropertyEditor(e.PropertyType(), e.ComponentClass ? e.ComponentClass() : nullptr,
                               e.PropertyName, e.EditorClass());
    }
}

} // namespace KVRRegDsgnEnh
