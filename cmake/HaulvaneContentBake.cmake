# The content cache baked by the build: the content loaded and checked once here, so that even a first
# launch reads it instead of parsing the JSON. It lies beside the `content` folder (a build tree:
# beside the link; installed: share/haulvane/content-baked.bin) and is keyed by the game binary's build
# id and the content files' hash; the game checks both and falls back to the JSON when it is stale.
add_executable(haulvane_content_bake ${PROJECT_SOURCE_DIR}/tools/content_bake/content_bake_main.cpp)
target_link_libraries(haulvane_content_bake PRIVATE haulvane_core)
haulvane_keep_libraries_loaded(haulvane_content_bake)

file(GLOB_RECURSE baked_content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
set(HAULVANE_BAKED_CONTENT ${game_dir}/content-baked.bin)
add_custom_command(OUTPUT ${HAULVANE_BAKED_CONTENT}
    COMMAND haulvane_content_bake $<TARGET_FILE:haulvane> ${PROJECT_SOURCE_DIR}/content ${HAULVANE_BAKED_CONTENT}
    DEPENDS haulvane haulvane_content_bake ${baked_content_files}
    COMMENT "Baking the content cache"
    VERBATIM)
add_custom_target(haulvane_baked_content ALL DEPENDS ${HAULVANE_BAKED_CONTENT})
# Content with problems bakes nothing (the game reports them at launch), so the file may be missing.
install(FILES ${HAULVANE_BAKED_CONTENT} DESTINATION share/haulvane OPTIONAL)
