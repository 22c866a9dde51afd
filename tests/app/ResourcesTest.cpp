// The pictures the catalogue names are embedded in the program and load at their sizes.
#include "platform/gdi/CBitmap.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, EveryBitmapLoadsByNumberAtItsSize) {
    // Has to come before the loads, which ask for a picture by number alone and so depend on the
    // installed catalogue.
    InstallQuorvaneResources();
    struct Case {
        UINT id;
        int width;
        int height;
    };
    // The IDR_MAINFRAME picture is a strip of 18 squares of 32 pixels, 576 by 32: as many squares
    // as the toolbar has buttons when its separators are left out.
    const Case cases[] = {{IDR_MAINFRAME, 18 * 32, 32},
                          {IDB_LOGO, 137, 106},
                          {IDB_EMBLEM, 77, 66},
                          {IDB_SPLASH, 514, 499}};
    for (const Case& c : cases) {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.id)) << c.id;
        EXPECT_EQ(bitmap.GetSize().cx, c.width) << c.id;
        EXPECT_EQ(bitmap.GetSize().cy, c.height) << c.id;
    }
}

TEST(ResourcesTest, EveryCursorAndIconPictureIsEmbedded) {
    // Read directly, without installing it, because the pictures here are loaded by the path in
    // each entry and not by number.
    const CResourceCatalogue& catalogue = QuorvaneResources();
    for (const auto& [id, cursor] : catalogue.cursors) {
        CBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(cursor.image)) << id << " " << cursor.image;
        EXPECT_EQ(picture.GetSize().cx, 32) << id;
        EXPECT_EQ(picture.GetSize().cy, 32) << id;
        // The hot spot must lie inside the 32 by 32 picture, so 31 is the largest coordinate
        // accepted.
        EXPECT_LT(cursor.hotX, 32) << id;
        EXPECT_LT(cursor.hotY, 32) << id;
    }
    // Checked first because at() throws when the key is absent.
    ASSERT_EQ(catalogue.icons.count(IDI_MAINFRAME), 1u);
    for (const std::string& path : catalogue.icons.at(IDI_MAINFRAME)) {
        CBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(path)) << path;
        EXPECT_EQ(picture.GetSize().cx, picture.GetSize().cy) << path;
    }
}

TEST(ResourcesTest, TheDocumentStringGivesTheFileDialogsTheSceneFilterAndExtension) {
    InstallQuorvaneResources();
    // The null arguments are enough here, as the test only reads the template's strings and opens
    // no document.
    const CSingleDocTemplate docTemplate(IDR_MAINFRAME, nullptr, nullptr, nullptr);
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::windowTitle), "Quorvane");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterName),
              "Escenas de Quorvane (*.qvn)");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterExt), ".qvn");
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::regFileTypeName), "Quorvane.Document");
}

} // namespace
