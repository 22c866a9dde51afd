// The scene file: a whole saved scene as a plain value (CSceneData), the writer that turns it into
// the file's text and the reader that turns a file's bytes back into it or refuses them with the
// line and a short Spanish reason. The format is described for its readers in
// docs/scene-format.md.
//
// The text is UTF-8, one record per line; numbers are written with std::to_chars and read with
// std::from_chars, so a file never depends on the locale and every double reads back bit for bit.
// Plain standard library and the model's colour rules, any thread (nothing here is shared).
#pragma once

#include "model/ChargeSign.h"
#include "model/DisplaySettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first word of every scene file and the version this program writes and reads.
inline constexpr std::string_view kSceneFileMagic = "quorvane-escena";
inline constexpr int kSceneFileVersion = 1;
// The scene's media type, as the desktop's file type and the clipboard name it.
inline constexpr std::string_view kSceneMimeType = "application/x-quorvane-scene";

// Limits of what the reader accepts. The caller may read at most kSceneFileMaxBytes + 1 bytes of
// a file and pass them on: more than kSceneFileMaxBytes is refused whatever follows.
inline constexpr std::size_t kSceneFileMaxBytes = std::size_t{4} << 20;
inline constexpr std::size_t kSceneLineMaxBytes = 1024;
inline constexpr std::size_t kSceneMaxCharges = 1000;
inline constexpr std::size_t kSceneMaxLines = 1000;
// Every coordinate lies within -kSceneMaxCoordinate ... kSceneMaxCoordinate world units. A drag
// can take an object outside the plane (the pointer may leave the view while the button is
// held), so the range is far wider than the plane's 0 ... 10000: at 10000 units per 1400 pixels
// it covers a pointer 140000 pixels away from the view. The view stops the pointer's world
// point at this range, which a small fitted view would otherwise pass.
inline constexpr double kSceneMaxCoordinate = 1000000.0;
// Magnitudes as the properties dialog accepts them: whole nanocoulombs and whole grams.
inline constexpr int kSceneMinNanoCoulombs = 1;
inline constexpr int kSceneMaxNanoCoulombs = 10;
inline constexpr int kSceneMinGrams = 0;
inline constexpr int kSceneMaxGrams = 1000;
// The animation period, milliseconds: the speed commands move it in steps of 2 from its start
// value 2, up to 100, so exactly the even values 2 ... 100 occur.
inline constexpr unsigned kSceneMinPeriod = 2;
inline constexpr unsigned kSceneMaxPeriod = 100;
inline constexpr unsigned kScenePeriodStep = 2;

// The sign is written "+" or "-".
struct CSceneCharge {
    double m_x = 0.0; // world units
    double m_y = 0.0;
    ChargeSign m_sign = ChargeSign::Positive;
    double m_charge = 1.0; // nanocoulombs, whole, 1 ... 10
    bool operator==(const CSceneCharge&) const = default;
};

// An equipotential line is saved as its seed; it is traced again when the scene is opened.
struct CSceneLine {
    int m_seedX = 0; // world units
    int m_seedY = 0;
    bool operator==(const CSceneLine&) const = default;
};

// The mobile charge at rest: its start position (not where a running animation has taken it).
struct CSceneMobile {
    double m_x = 0.0; // world units
    double m_y = 0.0;
    ChargeSign m_sign = ChargeSign::Positive;
    double m_charge = 1.0;   // nanocoulombs, whole, 1 ... 10
    double m_weight = 100.0; // grams, whole, 0 ... 1000
    bool operator==(const CSceneMobile&) const = default;
};

// A whole saved scene. Default-constructed it is the scene at start: nothing on the plane and the
// display at start (DisplaySettings). (Doubles compare with ==, so 0.0 equals -0.0 here; the file
// itself keeps the difference.)
struct CSceneData {
    std::vector<CSceneCharge> m_charges; // in list order
    std::vector<CSceneLine> m_lines;     // in list order
    std::optional<CSceneMobile> m_mobile;
    DisplaySettings m_display; // the toggles, the animation period (record «periodo»), the scale
    bool operator==(const CSceneData&) const = default;
};

// The file's text for a scene. The scene must lie within the limits above (every scene the
// program makes does); the reader refuses what does not.
std::string WriteSceneFile(const CSceneData& scene);

// Why a file was refused: the 1-based line (0 when it concerns the whole file, as its size does)
// and a short Spanish reason, such as "número no válido «1,5»".
struct CSceneError {
    int m_line = 0;
    std::string m_reason;
    // "línea 7: número no válido «1,5»", or the reason alone for line 0. The caller puts the
    // file's name in front.
    std::string Message() const;
};

// Reads a scene file's bytes. Zero bytes is the empty scene that earlier versions wrote
// (CSceneData{}). Returns the scene, or nothing with *error filled (error may be null). Time and
// memory grow with the size of the input only, which the reader bounds.
std::optional<CSceneData> ReadSceneFile(std::string_view bytes, CSceneError* error);

// Whether text starts as a scene file does: the magic word, then a space or a tab. A text that
// does may still be refused by the reader; one that does not is not offered as a scene.
bool StartsAsSceneFile(std::string_view text);

// A short title for a scene file, from its first comment: the comment's words up to its first
// colon (the whole comment without one), blanks trimmed, at most kSceneTitleMaxBytes bytes (cut
// at a whole UTF-8 character and then at a word). Empty when the text has no comment with words
// before its first record, or is not a scene file at all.
inline constexpr std::size_t kSceneTitleMaxBytes = 60;
std::string SceneFileTitle(std::string_view text);
