#pragma once
// Answers to the questions grown-ups ask about the game, and a way to write to its makers.

#include <string>
#include <utility>
#include <vector>

#include "parents/BaseContainer.h"

// The help centre's questions and answers, in the order shown.
const std::vector<std::pair<std::string, std::string>>& getFrequentQuestions();

class ContainerHelpCenter : public BaseContainer {
public:
    CREATE_FUNC(ContainerHelpCenter);
    static ContainerHelpCenter* createWithCallback(const PageEventCallback& callback);

private:
    void initContainer();
    void addContactRow();
};
