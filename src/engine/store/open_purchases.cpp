/*
 * Holds unconfirmed purchases in memory and rewrites the whole list to a JSON file on each change.
 * The constructor fills the list from that file; Add and Remove build a changed copy, pass it to
 * Save and then adopt it. They differ on failure: Add gives up when the file cannot be written,
 * while Remove goes ahead.
 */
#include "engine/store/open_purchases.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"

namespace aero {
namespace {

// The key names here and in FromJson must match, or files written by one cannot be read by the
// other.
nlohmann::json ToJson(const OpenPurchase& purchase) {
    return {{"productId", purchase.productId},
            {"transactionId", purchase.transactionId},
            {"receipt",
             {{"store", purchase.receipt.store},
              {"payload", purchase.receipt.payload},
              {"signature", purchase.receipt.signature}}}};
}

// at() throws on a missing key and get() on a wrong type; the constructor catches both as damage.
OpenPurchase FromJson(const nlohmann::json& entry) {
    const nlohmann::json& receipt = entry.at("receipt");
    return {entry.at("productId").get<std::string>(),
            entry.at("transactionId").get<std::string>(),
            {receipt.at("store").get<std::string>(), receipt.at("payload").get<std::string>(),
             receipt.at("signature").get<std::string>()}};
}

}  // namespace

OpenPurchases::OpenPurchases(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) {
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json document = nlohmann::json::parse(text.str());
        for (const nlohmann::json& entry : document.at("open")) {
            purchases_.push_back(FromJson(entry));
        }
    } catch (const nlohmann::json::exception& bad) {
        // Entries before the bad one are already in the list, so they are dropped too: the file is
        // taken whole or not at all.
        purchases_.clear();
        std::filesystem::path corrupt = file_;
        corrupt += ".corrupt";
        std::error_code ignored;
        std::filesystem::rename(file_, corrupt, ignored);
        Log::Error("Sandbox store: " + file_.string() + " is damaged (" + bad.what() +
                   "); kept as " + corrupt.string() + ", starting with no open purchases");
    }
}

bool OpenPurchases::HasProduct(const std::string& productId) const {
    return std::any_of(purchases_.begin(), purchases_.end(),
                       [&](const OpenPurchase& p) { return p.productId == productId; });
}

bool OpenPurchases::Add(OpenPurchase purchase) {
    std::vector<OpenPurchase> next = purchases_;
    next.push_back(std::move(purchase));
    // Saving comes before adopting the copy, so a purchase is never held in memory without being
    // on disk.
    if (!Save(next)) {
        return false;
    }
    purchases_ = std::move(next);
    return true;
}

bool OpenPurchases::Remove(const std::string& transactionId) {
    std::vector<OpenPurchase> next = purchases_;
    const auto removed = std::remove_if(next.begin(), next.end(), [&](const OpenPurchase& p) {
        return p.transactionId == transactionId;
    });
    // An unknown id returns before the file is touched.
    if (removed == next.end()) {
        return false;
    }
    next.erase(removed, next.end());
    // Kept in memory even when the file cannot follow: this launch will not report it again.
    Save(next);
    purchases_ = std::move(next);
    return true;
}

// Writes the list it is given rather than purchases_, which lets callers save a change before
// committing to it.
bool OpenPurchases::Save(const std::vector<OpenPurchase>& purchases) const {
    nlohmann::json open = nlohmann::json::array();
    for (const OpenPurchase& purchase : purchases) {
        open.push_back(ToJson(purchase));
    }
    std::string why;
    if (!DataFolder::WriteTextFileAtomic(file_, nlohmann::json{{"open", open}}.dump(2) + "\n", &why,
                                         /*ownerOnly=*/true)) {
        Log::Error("Sandbox store: cannot write " + file_.string() + ": " + why);
        return false;
    }
    return true;
}

}  // namespace aero
