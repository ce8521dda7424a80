/*
 * Reads KZ_REQUIRE_GL; unset, empty or "0" means pixel tests may skip.
 */
#include "support/GLRequirement.h"

#include <string>

#include "support/ScopedEnvironment.h"

namespace kz_test {

bool glRequired()
{
    const std::string value = environmentOr("KZ_REQUIRE_GL", "");
    return !value.empty() && value != "0";
}

}  // namespace kz_test
