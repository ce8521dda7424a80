#pragma once
// Opening links with the desktop's opener (xdg-open), and asking whether an app scheme has a
// registered handler (xdg-mime).
//
// Links may come from downloaded data, so only well-formed links of the kinds the game opens are
// ever handed on: http and https pages, mailto addresses and app links "<scheme>://app". The
// opener is started with an argument vector, never through a shell.

#include <functional>
#include <string>

// A scheme of the form: letter, then letters, digits, '+', '-' or '.'.
bool isValidAppScheme(const std::string& scheme);

// Whether the link is one the opener may be given (see above).
bool isOpenableLink(const std::string& url);

// Starts the opener for the link without waiting for it; false (with a log line) when the link
// is refused or the opener cannot be started. App links also need a registered handler.
bool openLink(const std::string& url);

// Whether a handler is registered for the scheme (x-scheme-handler/<scheme>). Starts xdg-mime and
// waits for it, which may take seconds on a busy desktop: never on the main thread.
bool hasSchemeHandler(const std::string& scheme);

// Runs `open` on the openers' own thread, after those handed in before, and returns at once.
void openInBackground(std::function<void()> open);

// Waits for the opens handed to the background and for the openers started so far to finish (they
// are otherwise collected on the next open).
void waitForLinkOpeners();
