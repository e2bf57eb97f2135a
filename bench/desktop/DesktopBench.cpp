// From an X button press on a True/False value to the repainted inspector on the X server,
// against the same click fed as platform input with no display; and the whole inspector
// copied to the server through shared memory against the plain XPutImage copy.
#include <benchmark/benchmark.h>

#include "BenchRun.h"

#include <chrono>
#include <iostream>

#include "CliInspectForm.h"
#include "DesignWindows.h"
#include "XServer.h"
#include "controls/InputSim.h"
#include "x11/X11Display.h"

#define Screen XScreen
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef Screen

namespace {

TPoint KeyPreviewPoint(TDesignWindows& windows) {
    const auto rows = PaintedRows(windows.Inspector(), windows.PaintOptions());
    int index = 0;
    while (rows[static_cast<size_t>(index)]->Path() != "KeyPreview")
        ++index;
    const TPoint origin = windows.InspectorWindow()->ClientToScreen(windows.RowsOrigin());
    const int pitch = windows.PaintOptions().RowHeight + 1;
    return {origin.X + windows.PaintOptions().NameWidth + 30, origin.Y + index * pitch + pitch / 2};
}

struct TSession {
    TCliContext Context{std::cout, std::cerr};
    std::unique_ptr<TInspectorSession> Session;
    std::unique_ptr<TDesignWindows> Windows;
    TSession() {
        Context.PackageFolders = {KVR_PACKAGES_DIR};
        Session = std::make_unique<TInspectorSession>(Context, "@demo");
        Windows = std::make_unique<TDesignWindows>(Session->Form(), "");
        TInputSim::Process();
    }
};

void BM_ClickToRepaintXVsHeadless(benchmark::State& state) {
    TXServer server;
    if (server.Name.empty()) {
        state.SkipWithError("no X server (Xvfb could not be started)");
        return;
    }
    std::string error;
    std::unique_ptr<TDisplay> display = OpenX11Display(server.Name, &error);
    ::Display* user = XOpenDisplay(server.Name.c_str());
    if (!display || !user) {
        state.SkipWithError(("cannot connect: " + error).c_str());
        return;
    }
    double xSeconds = 0, headlessSeconds = 0;
    {
        TSession s;
        const TPoint p = KeyPreviewPoint(*s.Windows);
        display->Sync();
        using Clock = std::chrono::steady_clock;
        for (auto _ : state) {
            // Headless: the same click as platform input, painted into the surface.
            auto t0 = Clock::now();
            TInputSim::Click(p);
            kvr_detail::PaintPending();
            headlessSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
            display->Sync();

            const std::string before = s.Windows->Inspector().Row("KeyPreview").Value();
            t0 = Clock::now();
            XTestFakeMotionEvent(user, -1, p.X, p.Y, CurrentTime);
            XTestFakeButtonEvent(user, 1, True, CurrentTime);
            XTestFakeButtonEvent(user, 1, False, CurrentTime);
            XFlush(user);
            // Until the toggled value is painted and on the server (Sync waits for it).
            while (s.Windows->Inspector().Row("KeyPreview").Value() == before) {
                display->Pump(UINT64_MAX);
                Application->ProcessMessages();
            }
            display->Sync();
            xSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_ms"] = xSeconds / n * 1000;
    state.counters["headless_ms"] = headlessSeconds / n * 1000;
    state.counters["x_per_headless"] = headlessSeconds > 0 ? xSeconds / headlessSeconds : 0;
    display.reset();
    XCloseDisplay(user);
}
BENCHMARK(BM_ClickToRepaintXVsHeadless)->Iterations(50)->Unit(benchmark::kMillisecond);

// The inspector window repainted whole and copied to the server (Sync ends with a round trip),
// by the shared-memory path and by the plain one, in the same run.
void BM_WholeWindowSharedVsPlain(benchmark::State& state) {
    TXServer server;
    if (server.Name.empty()) {
        state.SkipWithError("no X server (Xvfb could not be started)");
        return;
    }
    // A connection held throughout: the server resets when its last client leaves.
    ::Display* keep = XOpenDisplay(server.Name.c_str());
    if (!keep) {
        state.SkipWithError("cannot connect to the X server");
        return;
    }
    double seconds[2] = {0, 0};
    bool sharedUsed = false;
    for (auto _ : state) {
        for (int shared = 0; shared < 2; ++shared) {
            std::string error;
            std::unique_ptr<TDisplay> display = OpenX11Display(server.Name, &error, shared == 1);
            if (!display) {
                state.SkipWithError(("cannot connect: " + error).c_str());
                XCloseDisplay(keep);
                return;
            }
            TSession s;
            HWND inspector = s.Windows->InspectorWindow()->Handle();
            display->Sync();
            using Clock = std::chrono::steady_clock;
            const auto t0 = Clock::now();
            for (int i = 0; i < 20; ++i) {
                RedrawWindow(inspector, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME | RDW_ERASE);
                display->Sync();
            }
            seconds[shared] += std::chrono::duration<double>(Clock::now() - t0).count() / 20;
            if (shared) sharedUsed = X11UsesSharedMemory(*display);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = seconds[0] / n * 1000;
    state.counters["shared_ms"] = seconds[1] / n * 1000;
    state.counters["shared_per_plain"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
    state.counters["shared_used"] = sharedUsed ? 1 : 0;
    XCloseDisplay(keep);
}
BENCHMARK(BM_WholeWindowSharedVsPlain)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv) ? 0 : 1;
}
