/*
 * Hands callers the CatalogueState kept as the current forms runtime's program object.
 */
#include "windows/pricing/catalogue.h"

#include "platform/forms/runtime.h"

namespace brevan::pricing {

CatalogueState& catalogue() { return forms::Runtime::current().programObject<CatalogueState>(); }

}  // namespace brevan::pricing
