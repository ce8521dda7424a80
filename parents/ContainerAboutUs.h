#pragma once
// Who made the game: the team's words, a video, what the apps offer and a link to the web site.

#include <string>

#include "parents/BaseContainer.h"

class ContainerAboutUs : public BaseContainer {
public:
    CREATE_FUNC(ContainerAboutUs);
    static ContainerAboutUs* createWithCallback(const PageEventCallback& callback);

private:
    void initContainer();
    void addVideoPreview();
    void addWebSiteRow();
    cocos2d::Node* createFeatureRow(const std::string& text);
};
