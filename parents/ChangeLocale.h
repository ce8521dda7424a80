#pragma once
// The voice-over language list. A pick is stored at once and acts by itself; the page is not
// told.

#include <string>
#include <vector>

#include "parents/BaseContainer.h"

class LocaleListItem;

class ChangeLocale : public BaseContainer {
public:
    CREATE_FUNC(ChangeLocale);
    static ChangeLocale* createWithCallback(const PageEventCallback& callback);

    // Marks the stored voice-over language.
    void refresh() override;

    const std::vector<LocaleListItem*>& getRows() const { return rows; }

private:
    void initContainer();
    void pick(const std::string& code);

    std::vector<LocaleListItem*> rows;
};

// The list with the current language moved to the front; the others keep their order.
std::vector<std::string> currentLocaleFirst(std::vector<std::string> codes, const std::string& current);
