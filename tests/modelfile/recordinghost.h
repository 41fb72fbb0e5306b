/*
 * A ScanHost that does nothing but record what it is asked. It counts clears and refreshes, keeps
 * the texture names in append order, keeps every SetSaveEnabled argument in call order and keeps
 * each error message, so tests can check both what a scan requested and how often.
 */
#pragma once

#include "modelscanner.h"

#include <string>
#include <vector>

namespace hueforge::testing {

// Records what a scan asked of its host.
class RecordingHost : public ScanHost {
public:
    std::vector<std::string> textureList;
    int materialListClears = 0;
    int refreshes = 0;
    std::vector<bool> saveEnabledCalls;
    std::vector<std::string> errors;

    void ClearMaterialList() override { ++materialListClears; }
    void ClearTextureList() override { textureList.clear(); }
    void AppendTextureName(std::string_view name) override { textureList.emplace_back(name); }
    void RefreshMaterialList() override { ++refreshes; }
    void SetSaveEnabled(bool enabled) override { saveEnabledCalls.push_back(enabled); }
    void ShowScanError(std::string_view message) override { errors.emplace_back(message); }
};

} // namespace hueforge::testing
