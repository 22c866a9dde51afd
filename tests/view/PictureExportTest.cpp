// The picture export: a scene file drawn to a PNG of the whole plane through the view's drawing
// code, without a window; a refused scene or an unwritable output is told with the program's
// message and leaves the output as it was.
#include "MapColours.h"
#include "ScratchFolder.h"

#include "platform/core/AfxHooks.h"
#include "platform/gdi/CBitmap.h"
#include "view/PlanePicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PictureExportTest : public ::testing::Test {
protected:
    ScratchFolder m_dir{"export"};
    std::vector<std::string> m_messages;

    void SetUp() override {
        AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// Pixel (x, y) of world point (x / 7 * 50, 10000 - y / 7 * 50): 1400 pixels for 10000 units.
TEST_F(PictureExportTest, DipoleShowsTheMapsColoursAroundEachCharge) {
    const std::string out = (m_dir / "dipolo.png").string();
    ASSERT_TRUE(ExportScenePicture(QUORVANE_EXAMPLES_DIR "/dipolo.qvn", out));
    EXPECT_TRUE(m_messages.empty());
    CBitmap picture;
    ASSERT_TRUE(picture.LoadFromFile(out));
    ASSERT_EQ(picture.GetSize(), CSize(1400, 1400));
    // The positive charge at (3500, 5000) is pixel (490, 700), the negative one (910, 700);
    // 150 pixels above each, inside the potential map and away from the lines, the map is red
    // over the positive charge and blue over the negative one; far from both it is pale.
    const COLORREF nearPositive = picture.GetPixel(490, 550);
    const COLORREF nearNegative = picture.GetPixel(910, 550);
    EXPECT_GT(GetRValue(nearPositive), 200);
    EXPECT_LT(GetBValue(nearPositive), 60);
    EXPECT_GT(GetBValue(nearNegative), 200);
    EXPECT_LT(GetRValue(nearNegative), 60);
    // The vertical zero-potential line through the middle is drawn.
    int lineColumns = 0;
    for (int x = 690; x <= 710; ++x)
        if (picture.GetPixel(x, 200) != RGB(255, 255, 255) &&
            GetGValue(picture.GetPixel(x, 200)) > 150 && GetRValue(picture.GetPixel(x, 200)) < 100)
            ++lineColumns;
    EXPECT_GE(lineColumns, 1);
}

// The capacitor's plates: seven charges of 5 nC, 1 m apart, at y = 6500 (+) and y = 3500 (-),
// each drawn as a disc 500 units in radius. The export colours the map with the scene's rule:
// under the normal rule a solid red, a thin pale band and a solid blue; under the logarithmic rule
// a gradient. The colour of each cell between the discs (at x = 5300, a column with no arrows,
// 30 units above the node, off the lines) is the rule's colour of the potential summed here;
// along x = 5000 from y = 6400 to y = 3600 the shades are counted, and between the discs they
// deepen steadily from the lower plate to the upper one.
TEST_F(PictureExportTest, TheExportFollowsTheScenesColourRule) {
    const std::string example = Read(QUORVANE_EXAMPLES_DIR "/condensador.qvn");
    ASSERT_NE(example.find("\nfin"), std::string::npos);
    const auto potential = [](double x, double y) {
        double volts = 0.0;
        for (int k = 0; k < 7; ++k) {
            const double cx = 2000.0 + 1000.0 * k;
            volts += 9.0 * 5.0 / (std::hypot(x - cx, y - 6500.0) / 1000.0);
            volts -= 9.0 * 5.0 / (std::hypot(x - cx, y - 3500.0) / 1000.0);
        }
        return volts;
    };
    const struct {
        const char* record; // added to the example; none: the example as it is
        ColorScale scale;
        // Distinct shades along x = 5000 between the plates, where the line crosses 29 cells.
        std::size_t fewest, most;
    } cases[] = {
        {nullptr, ColorScale::Normal, 2, 8},
        {"escala logaritmica", ColorScale::Logarithmic, 18, 29},
    };
    std::size_t counts[2] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record ? c.record : "sin registro");
        std::string scene = example;
        if (c.record)
            scene.insert(scene.find("\nfin") + 1, std::string(c.record) + "\n");
        const std::string out = (m_dir / "condensador.png").string();
        ASSERT_TRUE(ExportScenePicture(Write("condensador.qvn", scene), out));
        CBitmap picture;
        ASSERT_TRUE(picture.LoadFromFile(out));

        // Pixel (x * 0.14, (10000 - y) * 0.14) of world point (x, y).
        for (int j = 40; j <= 60; ++j) {
            const int row = static_cast<int>(std::lround((10000 - (100 * j + 30)) * 0.14));
            EXPECT_EQ(picture.GetPixel(742, row),
                      ExpectedMapColour(c.scale, potential(5300, 100 * j)))
                << "y " << 100 * j;
        }

        std::set<COLORREF> shades;
        int previous = -256;
        for (int row = 896; row >= 504; --row) { // y = 3600 up to y = 6400
            const COLORREF colour = picture.GetPixel(700, row);
            int depth = 0;
            if (!MapColourDepth(colour, &depth))
                continue; // an arrow, a line or its seed, a disc's outline
            shades.insert(colour);
            // Rows 560 and 840 are y = 6000 and y = 4000, the discs' edges.
            if (row > 560 && row < 840) {
                EXPECT_GE(depth, previous) << row;
                previous = depth;
            }
        }
        EXPECT_GE(shades.size(), c.fewest);
        EXPECT_LE(shades.size(), c.most);
        counts[c.scale == ColorScale::Normal ? 0 : 1] = shades.size();
    }
    std::printf("Distinct shades along x = 5000 between the plates: normal %zu, logarithmic %zu\n",
                counts[0], counts[1]);
}

// A scene saved with its values shown exports with the labels: at the lattice point (3500, 5500),
// 0.71 m from the 1 nC charge, a white label box with dark text stands where the map is red
// without it.
TEST_F(PictureExportTest, ValuesShownInTheSceneAreInThePicture) {
    const std::string scene = "quorvane-escena 1\nmapa si\nflechas no\nlineas si\npuntos si\n"
                              "fuerzas si\nrejilla no\nperiodo 2\n%scarga 3000 5000 + 1\nfin\n";
    CBitmap pictures[2];
    for (const bool values : {false, true}) {
        std::string text = scene;
        text.replace(text.find("%s"), 2, values ? "valores si\n" : "");
        const std::string out = (m_dir / (values ? "con.png" : "sin.png")).string();
        ASSERT_TRUE(ExportScenePicture(Write(values ? "con.qvn" : "sin.qvn", text), out));
        ASSERT_TRUE(pictures[values].LoadFromFile(out));
    }
    EXPECT_TRUE(m_messages.empty());
    // Pixel (490, 630) is world (3500, 5500); the label's box spans a few pixels around it.
    int white = 0, dark = 0, red = 0;
    for (int y = 625; y <= 635; ++y)
        for (int x = 470; x <= 510; ++x) {
            const COLORREF c = pictures[1].GetPixel(x, y);
            white += c == RGB(255, 255, 255);
            dark += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
            const COLORREF plain = pictures[0].GetPixel(x, y);
            red += GetRValue(plain) == 255 && GetGValue(plain) < 255;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(dark, 20);
    EXPECT_EQ(red, 11 * 41);
}

TEST_F(PictureExportTest, RefusalsLeaveTheOutputAsItWas) {
    const std::string old = "no es una imagen";
    const std::string out = Write("salida.png", old);
    const std::string good = QUORVANE_EXAMPLES_DIR "/dipolo.qvn";
    struct Case {
        std::string scene, output, message;
    };
    const Case cases[] = {
        {Write("mala.qvn", "quorvane-escena 1\nmapa 1,5\n"), out,
         "No se puede abrir el archivo «" + (m_dir / "mala.qvn").string() +
             "»: línea 2: valor no válido «1,5» (si o no)."},
        {(m_dir / "no-existe.qvn").string(), out,
         "No se puede abrir el archivo «" + (m_dir / "no-existe.qvn").string() + "»: no existe."},
        {good, (m_dir / "falta" / "x.png").string(),
         "No se puede guardar el archivo «" + (m_dir / "falta" / "x.png").string() +
             "»: la carpeta no existe."},
        {good, m_dir.Path().string(),
         "No se puede guardar el archivo «" + m_dir.Path().string() + "»: es una carpeta."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_messages.clear();
        EXPECT_FALSE(ExportScenePicture(c.scene, c.output));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], c.message);
        EXPECT_EQ(Read(out), old);
    }
    // Nothing but the files the test wrote: no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Path()), fs::directory_iterator()), 2);
}

} // namespace
