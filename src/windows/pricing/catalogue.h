#pragma once
// The catalogue's working state for the program's lifetime: the loaded
// system, the markups and the pick lists. The pricing window's boxes and
// lists show it; the cost model and the takeoff windows read it.
#include <functional>
#include <string>
#include <vector>

#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

struct CatalogueState {
    SystemData system;  // the system the pricing window holds; its records are the ones the material list shows
    Markups markups;
    std::vector<std::string> descriptions;  // "Descriptions.brevan"
    std::vector<std::string> materials;     // "Materials.brevan"
    std::vector<std::string> orderUnits;    // "oUnits.brevan"
    std::vector<std::string> wages;         // rates committed since the program started
    std::vector<MaterialRecord> copied;     // the material records Copy System took
    // Told after a system or the markups were saved (the report shown
    // observes the catalogue through it).
    std::function<void()> saved;
    // The pick lists as this program last read or wrote them: a save applies
    // the change made since to the file as it is on disk, where another copy
    // of the program may have changed it.
    struct {
        std::vector<std::string> descriptions, materials, orderUnits, wages;
    } onDisk;
};

CatalogueState& catalogue();

}  // namespace brevan::pricing
