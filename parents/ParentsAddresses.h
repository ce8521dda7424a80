#pragma once
// Where the grown-up area's links lead. The addresses live here and nowhere else; a build for
// another maker changes only these values.

#include <string>

struct ParentsAddresses {
    std::string privacyPage;
    std::string video;
    std::string webSite;
    // How the web site link reads on the About Us page.
    std::string webSiteName;
    std::string feedbackMail;
};

const ParentsAddresses& getParentsAddresses();

// The title the feedback mail's subject names.
extern const char* const kProductTitle;
