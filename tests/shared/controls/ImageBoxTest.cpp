/*
 * Tests two pickers that show the pictures of an image list, one as a combo box and one as a list
 * box. The items carry no text of their own: they follow the image list in number, and painting
 * adds the picture and its index. Most tests build a list of solid images with NewImages, assign
 * it to a picker on a shown form, and then check the recorded drawing calls, screen pixels or
 * events. Because each image has its own colour, a pixel tells which image was drawn and where it
 * ends.
 */
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "classes/Reader.h"
#include "controls/pKVRImageBox.h"

namespace {
// An image's index is also its index here, so NewImages can be asked for at most six images.
const TColor ImageColors[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};

// An image list of count solid images, image i in ImageColors[i] with a black top-left pixel.
TCustomImageList* NewImages(TComponent* owner, int count, int width = 16, int height = 16) {
    TCustomImageList* list = TCustomImageList::Create(owner);
    list->SetWidth(width);
    list->SetHeight(height);
    for (int i = 0; i < count; ++i) {
        TOwned<TBitmap> b(TBitmap::Create());
        // The bitmap has exactly the list's image size, so one Add makes one image.
        b->SetSize(width, height);
        b->Canvas()->Brush()->SetColor(ImageColors[i]);
        b->Canvas()->FillRect(Rect(0, 0, width, height));
        list->Add(b.get(), nullptr);
    }
    return list;
}

// The fixture adds a ready combo box with a chosen item height and width, the two values that
// decide how a picture fits, and a way to record one paint.
class ImageBoxTest : public EditorControlsTest {
protected:
    TKVRImageCBox* NewCombo(TForm* form, int itemHeight, int width = 150) {
        TKVRImageCBox* box = TKVRImageCBox::Create(form);
        box->SetParent(form);
        box->SetItemHeight(itemHeight);
        box->SetBounds(10, 10, width, 24);
        Settle();
        return box;
    }
    // The drawing calls of one paint of the closed box.
    static std::vector<std::string> Trace(TWinControl* box, TCanvas* canvas) {
        // The trace is attached for a single repaint and removed before it goes out of scope.
        // Settle is what makes the requested paint happen while it is still attached.
        TDrawTrace trace;
        canvas->SetTrace(&trace);
        box->Repaint();
        Settle();
        canvas->SetTrace(nullptr);
        return trace.Lines;
    }
};
} // namespace

TEST_F(ImageBoxTest, PublishedPropertiesOfBothPickers) {
    // The names are collected in publishing order, because the tests below look at neighbours and
    // compare whole lists.
    auto names = [](TClass c) {
        std::vector<std::string> n;
        for (const TPropInfo* p : GetPropInfos(c))
            n.push_back(p->Name);
        return n;
    };
    auto combo = names(TKVRImageCBox::StaticClass());
    auto list = names(TKVRImageLBox::StaticClass());
    for (auto* n : {&combo, &list}) {
        auto at = std::find(n->begin(), n->end(), "ImageIndex");
        ASSERT_NE(at, n->end());
        EXPECT_EQ(*(at + 1), "ImageList");
        EXPECT_EQ(*(at + 2), "OnSelect");
        EXPECT_EQ(n->back(), "OnStartDrag");
        for (const char* hidden : {"Items", "Style", "Text"})
            EXPECT_EQ(std::find(n->begin(), n->end(), hidden), n->end()) << hidden;
    }
    // The list box publishes the combo box's list less three.
    std::vector<std::string> less = combo;
    for (const char* only : {"DropDownCount", "OnChange", "OnDropDown"})
        less.erase(std::find(less.begin(), less.end(), only));
    EXPECT_EQ(list, less);
}

// The picture gets the item height less one pixel at top and bottom. At 18 that is 16, a perfect
// fit. At 14 it is 12, so the picture shrinks to 12 x 12. At 22 it is 20, and the 16 high picture
// moves down by (20 - 16) / 2 = 2 to row 4. The index is written 3 pixels right of the picture, at
// 18 + 3 = 21 in the first case.
TEST_F(ImageBoxTest, ComboDrawsTheImageCentredOrScaledAndItsIndex) {
    struct TCase {
        const char* Name;
        int ItemHeight, Width;
        std::vector<std::string> Lines;
        TRect Image;
    };
    const std::string font = " font=\"MS Sans Serif\",-11 color=clWindowText bk=clWhite";
    const std::vector<TCase> cases = {
        {"inner height 16: as it is",
         18,
         150,
         {"FillRect(1,1,129,19) brush=clWindow",
          "ExtTextOut(21,3,ETO_CLIPPED|ETO_OPAQUE,(1,1,129,19),\"3\")" + font,
          "DrawBitmap(2,2,18,18)"},
         {2, 2, 18, 18}},
        {"inner height 12: scaled by 0.75",
         14,
         150,
         {"FillRect(1,1,129,15) brush=clWindow",
          "ExtTextOut(17,1,ETO_CLIPPED|ETO_OPAQUE,(1,1,129,15),\"3\")" + font,
          "DrawBitmap(2,2,14,14)"},
         {2, 2, 14, 14}},
        {"inner height 20: centred",
         22,
         150,
         {"FillRect(1,1,129,23) brush=clWindow",
          "ExtTextOut(21,5,ETO_CLIPPED|ETO_OPAQUE,(1,1,129,23),\"3\")" + font,
          "DrawBitmap(2,4,18,20)"},
         {2, 4, 18, 20}},
        {"item 40 wide: squeezed to 8",
         22,
         62,
         {"FillRect(1,1,41,23) brush=clWindow",
          "ExtTextOut(13,5,ETO_CLIPPED|ETO_OPAQUE,(1,1,41,23),\"3\")" + font,
          "DrawBitmap(2,4,10,20)"},
         {2, 4, 10, 20}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        TKVRImageCBox* box = NewCombo(form, c.ItemHeight, c.Width);
        box->SetImageList(NewImages(form, 5));
        box->SetImageIndex(3);
        // The order of the calls matters too. The text is drawn opaque over the whole item
        // rectangle, so a picture drawn before it would be painted over.
        EXPECT_EQ(Trace(box, box->Canvas()), c.Lines);
        // Image 3 is yellow: inside the image rectangle, the item's colour just outside.
        EXPECT_EQ(ScreenPixel(box, c.Image.Left, c.Image.Top), clYellow);
        // Right and Bottom are exclusive, so the last pixel of the picture is one less in each
        // direction, and the two checks after this look at the first pixel beyond it.
        EXPECT_EQ(ScreenPixel(box, c.Image.Right - 1, c.Image.Bottom - 1), clYellow);
        EXPECT_NE(ScreenPixel(box, c.Image.Right, c.Image.Top), clYellow);
        EXPECT_NE(ScreenPixel(box, c.Image.Left, c.Image.Bottom), clYellow);
    }
}

// The images are 16 x 24 and the rows take the height of 24. With a pixel left free at top and
// bottom, the picture is stretched to 16 x 22, from 1,1 to 17,23. The index is centred at (24 -
// 13) / 2 = 5.
TEST_F(ImageBoxTest, ListBoxRowsAreAsHighAsTheImagesWhichAreStretched) {
    TForm* form = NewForm();
    TKVRImageLBox* box = TKVRImageLBox::Create(form);
    EXPECT_EQ(box->Style(), lbOwnerDrawVariable);
    box->SetParent(form);
    box->SetBounds(10, 10, 90, 100);
    box->SetImageList(NewImages(form, 5, 16, 24));
    Settle();
    std::vector<std::string> lines = Trace(box, box->Canvas());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], "ExtTextOut(20,5,ETO_CLIPPED|ETO_OPAQUE,(0,0,70,24),\"0\") font=\"MS Sans "
                        "Serif\",-11 color=clWindowText bk=clWhite");
    EXPECT_EQ(lines[3], "DrawBitmap(1,1,17,23)");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box->ItemRect(i), Rect(0, 24 * i, 70, 24 * (i + 1)));
        EXPECT_EQ(ScreenPixel(box, 1, 24 * i + 1), ImageColors[i]);
        // Column 16 and row 22 of the item are the last ones the picture covers, and column 17 is
        // the first one outside it.
        EXPECT_EQ(ScreenPixel(box, 16, 24 * i + 22), ImageColors[i]);
        EXPECT_NE(ScreenPixel(box, 17, 24 * i + 22), ImageColors[i]);
    }
}

TEST_F(ImageBoxTest, ItemsFollowTheImageList) {
    TForm* form = NewForm();
    TKVRImageCBox* box = TKVRImageCBox::Create(form);
    EXPECT_EQ(box->Style(), csOwnerDrawFixed);
    EXPECT_EQ(box->GetImageIndex(), -1);
    TCustomImageList* images = NewImages(form, 5);
    box->SetImageList(images); // no window yet: filled when there is one
    EXPECT_EQ(box->Items()->Count(), 0);
    // The fill is only noted while there is no window. Getting a parent on a shown form creates
    // the window, and the five items appear then.
    EXPECT_TRUE(box->Core().PopulatePending());
    box->SetParent(form);
    Settle();
    ASSERT_EQ(box->Items()->Count(), 5);
    // The blank is a placeholder. The number a user sees is drawn from the item's index, not taken
    // from its text.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(box->Items()->Strings(i), " ");

    // Out of range: none selected.
    for (int bad : {5, -7}) {
        // A valid index is set before each bad one, so the -1 must come from the bad write and not
        // from the round before.
        box->SetImageIndex(2);
        box->SetImageIndex(bad);
        EXPECT_EQ(box->GetImageIndex(), -1);
        EXPECT_EQ(box->ItemIndex(), -1);
    }
    // A change of the image list rebuilds the items and leaves none selected.
    box->SetImageIndex(2);
    TOwned<TBitmap> extra(TBitmap::Create());
    extra->SetSize(16, 16);
    // Adding to the list is enough to notify the box: it goes from 5 to 6 items with no further
    // call on the box.
    images->Add(extra.get(), nullptr);
    EXPECT_EQ(box->Items()->Count(), 6);
    EXPECT_EQ(box->ItemIndex(), -1);
    // The size is taken when the list is assigned, not later.
    images->SetWidth(20);
    EXPECT_EQ(box->Core().ImageWidth(), 16);

    // Freeing the list empties the control, which still paints.
    box->SetImageIndex(1);
    // The box has to drop its reference when the list is freed, or the next paint would use a dead
    // object. The index of 1 set before shows that the selection is cleared as well.
    images->Free();
    EXPECT_EQ(box->ImageList(), nullptr);
    EXPECT_EQ(box->Items()->Count(), 0);
    EXPECT_EQ(box->ItemIndex(), -1);
    EXPECT_NO_THROW(Trace(box, box->Canvas()));
}

TEST_F(ImageBoxTest, UserSelectionClicksOnceAndSelectsButWritingTheIndexAgainWins) {
    TForm* form = NewForm();
    TKVRImageCBox* box = NewCombo(form, 18);
    box->SetImageList(NewImages(form, 5));
    std::string log;
    box->OnClick = [&](TObject*) { log += "click "; };
    box->OnChange = [&](TObject*) { log += "change "; };
    box->SetOnSelect([&](TObject*) { log += "select "; });
    box->SetImageIndex(1);
    box->SetFocus();
    // One key press moves the selection from 1 to 2 and must give each event exactly once, with
    // select last.
    TInputSim::PressKey(VK_DOWN);
    EXPECT_EQ(log, "click change select ");
    EXPECT_EQ(box->GetImageIndex(), 2);
    box->SetImageIndex(1);
    EXPECT_EQ(box->ItemIndex(), 1);
    // Setting the text (every item reads " ") leaves the selection alone.
    box->SetText(" ");
    EXPECT_EQ(box->ItemIndex(), 1);
    // An empty text matches no item, and even so it must not clear the selection.
    box->SetText("");
    EXPECT_EQ(box->ItemIndex(), 1);

    TKVRImageLBox* list = TKVRImageLBox::Create(form);
    list->SetParent(form);
    list->SetBounds(10, 50, 90, 100);
    // Both pickers now share one image list.
    list->SetImageList(box->ImageList());
    list->OnClick = [&](TObject*) { log += "lclick "; };
    list->SetOnSelect([&](TObject*) { log += "lselect "; });
    Settle();
    // The entries of the combo box are dropped so that the comparison below sees the list box's
    // events alone.
    log.clear();
    // Rows are as high as the images, here 16, so y = 29 falls in the second row, which covers 16
    // to 31. That is index 1.
    TInputSim::Click(list, 30, 24 + 5);
    EXPECT_EQ(log, "lclick lselect ");
    EXPECT_EQ(list->GetImageIndex(), 1);
}

// In the text ImageIndex comes before ImageList, so the index is read when there are no images to
// check it against. It has to be kept until the list is known and the items exist. Then 3 is valid
// among five images, while 7 is out of range and becomes -1.
TEST_F(ImageBoxTest, AStoredIndexSurvivesLoading) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "window made in Loaded's time" : "no window while loading");
        TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
        TCustomImageList* images = NewImages(form.get(), 5);
        images->SetName("Images");
        if (shown) {
            // Showing the form first means that the pickers are read into a form that already has
            // a window. In the other round the window is made only after reading.
            form->Show();
            Settle();
        }
        ReadComponentFromText("object F: TForm\n"
                              "  object C: TKVRImageCBox\n    ImageIndex = 3\n"
                              "    ImageList = Images\n  end\n"
                              "  object L: TKVRImageLBox\n    ImageIndex = 7\n"
                              "    ImageList = Images\n  end\n"
                              "end\n",
                              form.get(), nullptr, "images.dfm");
        auto* c = static_cast<TKVRImageCBox*>(form->FindComponent("C"));
        auto* l = static_cast<TKVRImageLBox*>(form->FindComponent("L"));
        form->Show();
        Settle();
        EXPECT_EQ(c->ItemIndex(), 3);
        EXPECT_EQ(c->GetImageIndex(), 3);
        EXPECT_EQ(l->ItemIndex(), -1); // out of range once the list is known
        EXPECT_EQ(l->GetImageIndex(), -1);
    }
}

// A picture that would have no room is left out, while the index is still drawn. With no item
// selected neither is drawn. The last case is the control that proves a picture is detected when
// there is one.
TEST_F(ImageBoxTest, OddSizesDrawNoImageInsteadOfAWrongOne) {
    struct TCase {
        const char* Name;
        int Width, ItemHeight, Index;
        bool Image;
    };
    // (The platform's image lists refuse a height of 0, the other case without a picture.)
    for (TCase c : {TCase{"item 30 wide", 32, 22, 0, false}, TCase{"item 2 high", 150, 2, 0, false},
                    TCase{"no item", 150, 22, -1, false}, TCase{"normal", 150, 22, 0, true}}) {
        SCOPED_TRACE(c.Name);
        TForm* form = NewForm();
        TKVRImageCBox* box = NewCombo(form, c.ItemHeight, c.Width);
        box->SetImageList(NewImages(form, 2));
        box->SetImageIndex(c.Index);
        std::vector<std::string> lines;
        // The result is declared outside because the macro runs its statement in a block of its
        // own. A throw ends the test here, since the lines would be meaningless.
        ASSERT_NO_THROW(lines = Trace(box, box->Canvas()));
        bool drew = false, anything = false;
        for (const std::string& l : lines) {
            // Position 0 limits the search to the start of the line, and the flags collect hits
            // over the whole trace.
            drew |= l.rfind("DrawBitmap", 0) == 0;
            anything |= l.rfind("ExtTextOut", 0) == 0;
        }
        EXPECT_EQ(drew, c.Image);
        // The index text depends on the selection alone, so it is expected in the two cases where
        // the picture does not fit.
        EXPECT_EQ(anything, c.Index >= 0);
    }
}
