/*
 * Defines the product title and a single function-local set of links, built on the first call and
 * shared afterwards.
 */
#include "parents/ParentsAddresses.h"

const char* const kProductTitle = "Koru Zud Tint Vale";

const ParentsAddresses& getParentsAddresses()
{
    static const ParentsAddresses addresses = {
        "https://www.koruzud.com/privacy-policy/",
        "https://www.koruzud.com/video/",
        "https://www.koruzud.com/",
        "www.koruzud.com",
        "support@koruzud.com",
    };
    return addresses;
}
