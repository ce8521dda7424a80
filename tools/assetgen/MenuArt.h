#pragma once
// The main menu's images and scene file: one sheet per pack page, the shared
// menu sheet (decorations, transparent frames), the buttons and the
// localised titles, the parental gate's images, and "Main-Menu.ccbi".
#include <string>
#include <vector>

#include "Image.h"
#include "MenuPages.h"
#include "PictureJob.h"

namespace assetgen {

std::string menuPageJobKey(const JobContext& context, int pack);
bool buildMenuPageSheet(const JobContext& context, int pack, std::string& error);

std::string menuCommonJobKey(const JobContext& context);
bool buildMenuCommonSheet(const JobContext& context, std::string& error);

std::string menuTextsJobKey(const JobContext& context);
bool buildMenuTexts(const JobContext& context, std::string& error);

std::string menuSceneJobKey(const JobContext& context);
bool buildMenuScene(const JobContext& context, std::string& error);

// The slot card every preview of a pack sits on (part of the pack's preview sheet).
Image slotCard(const PackEntry& pack);

// Draws one frame of a page sheet.
Image renderPageArt(const PageArt& art, const OpenMojiPackage& openmoji, int pack, std::string& error);

// One language's texts from resources/menu/titles.txt.
struct MenuTexts {
    std::string language;             // folder under localization/
    std::vector<std::string> titles;  // nine, by pack number
    std::string parents, gateTitle;
};
bool parseMenuTexts(const std::string& text, std::vector<MenuTexts>& out, std::string& error);

// Work files for the contact sheet.
std::string menuContactFile(const std::string& name);

}  // namespace assetgen
