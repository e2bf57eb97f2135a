/*
 * Scores one editor registration against one property, turning its type, name and component class
 * into a rank whose lower keys win. FindPropertyEditorClass calls it for each usable record, and
 * the component editor lookup shares the walk along the parent links.
 */
#include "InspectorEditorRule.h"

int kvr_detail::ClassDistance(TClass klass, TClass ancestor) {
    if (!ancestor) return -1;
    int steps = 0;
    for (TClass c = klass; c; c = c->Parent, ++steps)
        if (c == ancestor) return steps;
    return -1;
}

// The keys are written as they are found, so after false the rank may be half filled and must be
// dropped.
bool kvr_detail::RankEditorRegistration(PTypeInfo regType, TClass regComponentClass,
                                        const std::string& regName, PTypeInfo propType,
                                        TClass componentClass, const std::string& propName,
                                        TEditorMatchRank& rank) {
    if (!regType || !propType) return false;
    if (regType == propType) {
        rank.TypeDistance = 0;
    } else if (regType->Kind == tkClass && propType->Kind == tkClass) {
        int d = ClassDistance(propType->Data.ClassType(), regType->Data.ClassType());
        if (d <= 0) return false;
        rank.TypeDistance = d;
    } else {
        return false;
    }
    if (regName.empty())
        rank.NameMiss = 1;
    else if (SameText(regName, propName))
        rank.NameMiss = 0;
    else
        return false;
    if (!regComponentClass) {
        // Larger than any realistic inheritance depth, so a registration that names a class beats
        // this one.
        rank.ClassRank = 1 << 20;
    } else {
        int d = ClassDistance(componentClass, regComponentClass);
        if (d < 0) return false;
        rank.ClassRank = d;
    }
    return true;
}
