#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/purchase_prompt.h"

namespace aero::test {

/// Stands for the purchase panel: keeps each question and answers when the test says.
struct ScriptedPrompt : IPurchasePrompt {
    std::vector<std::string> questions;
    std::function<void(bool)> answer;

    void Ask(const std::string& question, std::function<void(bool)> a) override {
        questions.push_back(question);
        answer = std::move(a);
    }
    void Choose(bool buy) { std::exchange(answer, nullptr)(buy); }
};

}  // namespace aero::test
