// Paths and failure messages of each loader, and the theme materials in theme-table order.
#include "game/util/LocalAssetMgr.h"

#include "engine/core/Log.h"
#include "game/tables/RefSkinConfig.h"

// The path is appended directly to `failure`, so that text has to end in a space. The null result
// is passed on after logging, and callers must test for it. Being defined here, the template can
// be used only by this file's loaders.
template <class T>
std::shared_ptr<const T> LocalAssetMgr::LoadOrLog(const std::string& path,
                                                  std::string_view failure) {
    std::shared_ptr<const T> asset = Database().Load<T>(path);
    if (!asset) eng::Log::Error(std::string(failure) + path);
    return asset;
}

void LocalAssetMgr::Init() {
    // Emptying the lists first makes a second call replace the entries instead of appending
    // another set, which would break the match with theme positions.
    matDrawer.clear();
    matFloor.clear();
    matWall.clear();
    for (const auto& [id, row] : RefSkinConfig::cacheMap) {
        // A theme row that failed to read still takes its place, so the positions stay aligned.
        matDrawer.push_back(row ? Load_Material(row->drawer) : nullptr);
        matFloor.push_back(row ? Load_Material(row->floor) : nullptr);
        matWall.push_back(row ? Load_Material(row->wall) : nullptr);
    }
}

void LocalAssetMgr::Load_RefData(std::string_view name,
                                 const std::function<void(TextAssetPtr)>& callback) {
    TextAssetPtr asset =
        LoadOrLog<eng::TextAsset>("refdata/" + std::string(name), "Failed Load_RefData from ");
    // With an empty callback the load and any error message still happen; the asset is just
    // dropped.
    if (callback) callback(std::move(asset));
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_UI(std::string_view name) {
    return LoadOrLog<eng::Template>("ui/Win_" + std::string(name), "Failed UIPrb_Local from ");
}

LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_UIPrefab(std::string_view name) {
    return LoadOrLog<eng::Template>("ui/Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

// ObjectPool::TemplateOf comes through here with the folder already joined to the name:
// "Fx/PhyCoin" is loaded from "Prefab/Fx/PhyCoin".
LocalAssetMgr::TemplatePtr LocalAssetMgr::Load_Prefab(std::string_view name) {
    return LoadOrLog<eng::Template>("Prefab/" + std::string(name), "Failed Load_UIPrefab from ");
}

// Logs for itself because its message carries the path in the middle, which LoadOrLog cannot do.
std::shared_ptr<const eng::Sprite> LocalAssetMgr::Load_UISprite(std::string_view pack,
                                                                std::string_view name) {
    const std::string path = "Atlas/" + std::string(pack) + "/" + std::string(name);
    std::shared_ptr<const eng::Sprite> sprite = Database().Load<eng::Sprite>(path);
    if (!sprite) eng::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

LocalAssetMgr::MaterialPtr LocalAssetMgr::Load_Material(std::string_view name) {
    return LoadOrLog<eng::Material>("Material/" + std::string(name), "Failed Load_Material from ");
}

std::shared_ptr<const eng::AudioClip> LocalAssetMgr::Load_Music(std::string_view name) {
    // Goes through MusicPath so that code asking where a sound lives gets the very path loaded
    // here.
    return LoadOrLog<eng::AudioClip>(MusicPath(name), "Failed Load_Music from ");
}
