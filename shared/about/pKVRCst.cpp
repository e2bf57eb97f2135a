/*
 * Supplies the About texts: two resource strings and a fixed compiler label.
 */
#include "about/pKVRCst.h"

KVR_RESOURCESTRING(IDS_About, 65520);
KVR_RESOURCESTRING(IDS_DESCRIPTION, 65521);

std::string BRIXO_COMPILERNAME() {
    return "(Delphi 5.0)";
}
