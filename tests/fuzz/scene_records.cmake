# The scene-record fuzz target (included from this folder's CMakeLists.txt):
# it needs the scene library where the other targets need only the assets.
add_executable(zy_fuzz_scene_records ${CMAKE_CURRENT_SOURCE_DIR}/scene_records_fuzz.cpp)
target_include_directories(zy_fuzz_scene_records PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_scene_records PRIVATE zy_scene)
target_link_options(zy_fuzz_scene_records PRIVATE -fsanitize=fuzzer)
