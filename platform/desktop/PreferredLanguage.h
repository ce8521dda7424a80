#pragma once
// The user's preferred language on the desktop, in the form the game's language table uses.
//
// The first usable entry of LANGUAGE (a colon-separated list), LC_ALL, LC_MESSAGES or LANG is
// taken as the preferred language. POSIX names are turned into language tags the way the game
// expects them: de_DE.UTF-8 -> de-DE, pt_BR -> pt-BR, zh_TW -> zh-Hant-TW, zh_CN -> zh-Hans-CN.

#include <string>

// The preferred-language tag from the environment, "en" when none is set (or only C/POSIX).
std::string preferredLanguageFromEnvironment();

// The language code of a preferred-language tag: "zh-Hant", "zh-Hans" and "pt-BR" are kept
// whole, any other tag gives its language part ("en-GB" -> "en", "fil-PH" -> "fil").
std::string languageCodeOfTag(const std::string& tag);

// preferredLanguageCode (common/PlatformServices.h) is languageCodeOfTag of
// preferredLanguageFromEnvironment.
