// Shared by the kvrsysrt tests: the fixture trees and a scope that registers the pack's classes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Package.h"
#include "classes/Component.h"
#include "pKVRSysBase.h"

inline std::string FixtureRoot(const std::string& name) {
    return std::string(KVR_TEST_DATA) + "/machines/" + name;
}

// The pack's classes registered for streaming, as the package's initialization does (the host
// takes them away again when it unloads the package, so each test that streams registers them).
inline void RegisterPackClasses() {
    for (TClass klass : KVRSysComponentClasses())
        RegisterClass(klass);
}
