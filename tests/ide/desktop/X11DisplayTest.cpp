// The X11 display's copies of the window manager's surfaces, through shared memory where the
// server offers it and by plain XPutImage where it does not.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "XServer.h"
#include "controls/ExtCtrls.h"
#include "controls/InputSim.h"
#include "x11/X11Display.h"

// Shows a form through an X11 display on a test server and reads the window back over a second
// connection, so the comparison is with what the server really holds. Each case starts its own
// server, then paints, recolours and resizes the form, with a Sync before every comparison. The
// same steps run with shared memory in use, declined by the caller and missing from the server.
// The macro renames Xlib's Screen type while its headers are read, leaving the plain name free.
#define Screen XScreen
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Screen

namespace {

// The X window's pixels equal its surface's.
::testing::AssertionResult ShowsSurface(::Display* dpy, Window w, HWND window) {
    XSync(dpy, False);
    const TSurface* surface = kvr_detail::GetTopLevelSurface(window);
    if (!surface) return ::testing::AssertionFailure() << "no surface";
    XImage* image = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(surface->Width),
                              static_cast<unsigned>(surface->Height), AllPlanes, ZPixmap);
    if (!image) return ::testing::AssertionFailure() << "no image of the X window";
    int differ = 0;
    // Counts differing pixels instead of stopping at the first, so a failure tells its extent. The
    // mask keeps the low 24 bits, the colour, and ignores the top byte.
    for (int y = 0; y < surface->Height; ++y)
        for (int x = 0; x < surface->Width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != (surface->Row(y)[x] & 0xFFFFFF)) ++differ;
    XDestroyImage(image);
    if (differ) return ::testing::AssertionFailure() << differ << " pixels differ";
    return ::testing::AssertionSuccess();
}

class X11DisplayTest : public HostTest {};

TEST_F(X11DisplayTest, SurfacesReachTheServerThroughSharedMemoryOrThePlainCopy) {
    struct TCase {
        const char* Name;
        std::vector<std::string> ServerOptions;
        bool Allowed;
        bool Shared;
    };
    // Shared is expected only when the server has the extension and the caller allows it; either
    // one missing must lead to the plain copy.
    const TCase cases[] = {
        {"server with MIT-SHM", {}, true, true},
        {"shared memory not wanted", {}, false, false},
        {"server without MIT-SHM", {"-extension", "MIT-SHM"}, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TXServer server(c.ServerOptions);
        if (server.Name.empty()) GTEST_SKIP() << "skipped: no X server (Xvfb could not be started)";
        ::Display* dpy = XOpenDisplay(server.Name.c_str());
        ASSERT_NE(dpy, nullptr);
        std::string error;
        std::unique_ptr<TDisplay> display = OpenX11Display(server.Name, &error, c.Allowed);
        ASSERT_NE(display, nullptr) << error;
        // Taken as a difference because the count may already be above zero from an earlier case.
        const int errorsBefore = X11ErrorCount();
        {
            TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
            form->SetCaption("Copied");
            form->SetBounds(40, 40, 200, 150);
            TPanel* panel = TPanel::Create(form.get());
            panel->SetParent(form.get());
            panel->SetBounds(10, 10, 80, 60);
            panel->SetColor(clRed);
            form->Show();
            display->Sync();
            const Window w = X11WindowOf(*display, form->Handle());
            ASSERT_NE(w, 0u);
            EXPECT_TRUE(ShowsSurface(dpy, w, form->Handle()));
            EXPECT_EQ(X11UsesSharedMemory(*display), c.Shared);
            // A changed part only, then a new size: the copies follow.
            panel->SetColor(clLime);
            display->Sync();
            EXPECT_TRUE(ShowsSurface(dpy, w, form->Handle()));
            form->SetBounds(40, 40, 260, 180);
            display->Sync();
            EXPECT_TRUE(ShowsSurface(dpy, w, form->Handle()));
            // Asked again after the resize, since a new size must not change the way of copying.
            EXPECT_EQ(X11UsesSharedMemory(*display), c.Shared);
            form->Hide();
            display->Sync();
        }
        // Reset before the count is compared, so that errors raised while the display shuts down
        // are included.
        display.reset();
        EXPECT_EQ(X11ErrorCount(), errorsBefore) << "the display reported X errors";
        XCloseDisplay(dpy);
    }
}

} // namespace
