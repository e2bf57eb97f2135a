/*
 * Smoke test that showing a form gives its child a window handle and that the client width set
 * before showing is kept.
 */
#include <gtest/gtest.h>

#include "Forms.h"

TEST(Controls, SmokeFormWithChild) {
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    auto* child = TWinControl::Create(form.get());
    child->SetParent(form.get());
    child->SetBounds(10, 10, 50, 20);
    form->SetClientSize(200, 100);
    form->Show();
    EXPECT_TRUE(child->HandleAllocated());
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(form->ClientWidth(), 200);
    Application->ProcessMessages();
    form->Hide();
}
