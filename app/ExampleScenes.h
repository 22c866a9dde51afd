// The example scenes installed with the program, which Archivo > Ejemplos lists by title and
// opens as untitled copies. Plain files and the scene format's title rule, no toolkit.
// Interface thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CExampleScene {
    std::string title; // as the menu shows it
    std::string path;
};

// The folder of the examples, or empty when none is found: run from the build tree, the source
// tree's data/examples; otherwise share/quorvane/examples beside the program's own folder (an
// installed tree wherever it was unpacked), then under the install prefix.
std::string ExampleScenesFolder();

// The scene files (*.qvn) directly in folder, each titled by its first comment (SceneFileTitle)
// or, without one, by its file name without the extension; ordered by title, then by name; at
// most maxCount of them. A file that cannot be read, or is larger than a scene file may be, is
// left out.
std::vector<CExampleScene> FindExampleScenes(const std::string& folder, std::size_t maxCount);
