// The game's one asset loader: templates, texts, sprites, materials and sounds by path, each
// missing one logged with its path; also the theme materials. Relies on eng::AssetDatabase.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "game/core/Singleton.h"

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    LocalAssetMgr() = default;

    using TextAssetPtr = std::shared_ptr<const eng::TextAsset>;
    using TemplatePtr = std::shared_ptr<const eng::Template>;
    using MaterialPtr = std::shared_ptr<const eng::Material>;

    // Theme materials, one entry per row of the theme table in table order (null where the
    // material is missing), so theme position i uses entry i of each list.
    std::vector<MaterialPtr> matDrawer;
    std::vector<MaterialPtr> matFloor;
    std::vector<MaterialPtr> matWall;

    // Loads the theme materials (drawer, floor, wall columns of every theme row). Call once, after
    // the tables are loaded; calling again reloads the lists.
    void Init();

    // "refdata/" + name; `callback` is called at once, with the asset or with nothing.
    void Load_RefData(std::string_view name, const std::function<void(TextAssetPtr)>& callback);
    // "ui/Win_" + name.
    TemplatePtr Load_UI(std::string_view name);
    // "ui/Prefab/" + name.
    TemplatePtr Load_UIPrefab(std::string_view name);
    // "Prefab/" + name (a folder may lead the name: "Fx/PhyCoin").
    TemplatePtr Load_Prefab(std::string_view name);
    // "Atlas/<pack>/<name>".
    std::shared_ptr<const eng::Sprite> Load_UISprite(std::string_view pack, std::string_view name);
    // "Material/" + name.
    MaterialPtr Load_Material(std::string_view name);
    // "Sound/" + name.
    std::shared_ptr<const eng::AudioClip> Load_Music(std::string_view name);
    // Where Load_Music finds the music called `name`.
    static std::string MusicPath(std::string_view name) { return "Sound/" + std::string(name); }

    // The database loads go through (eng::AssetDatabase::Default() unless set); the caller keeps
    // `database` alive while it is in use. Tests point it at their fixtures.
    void UseDatabase(eng::AssetDatabase& database) { database_ = &database; }
    eng::AssetDatabase& Database() const {
        return database_ ? *database_ : eng::AssetDatabase::Default();
    }

private:
    template <class T>
    std::shared_ptr<const T> LoadOrLog(const std::string& path, std::string_view failure);

    eng::AssetDatabase* database_ = nullptr;  // not owned
};
