#pragma once
// The estimated unit price of a system built from materials and labour: the
// cost of one takeoff unit with waste, overheads, taxes and markups.
#include <string>
#include <vector>

#include "model/pricing/markups.h"
#include "model/pricing/system_file.h"

namespace brevan::pricing {

// The estimate as number text ("0" without materials). Per material: the
// material cost per takeoff unit, rounded to three decimals, with waste and
// the material and miscellaneous rates each applied to it alone; the labour
// cost per takeoff unit, rounded to three decimals, with the labour and
// miscellaneous rates. Every step's result is held as number text (15 significant
// digits). A conversion or production of 0 that divides counts as 0. Only
// takeoff units per order unit and per manhour divide: a flag naming
// neither mode multiplies.
std::string estimatedUnitPrice(const std::vector<MaterialRecord>& records, const Markups& markups);

}  // namespace brevan::pricing
