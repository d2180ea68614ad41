# The sound fuzz targets (included from this folder's CMakeLists.txt): WAV
# files through the chunk reader and Ogg Vorbis through the memory decoder.
foreach(target wave_reader ogg_decoder)
  add_executable(zy_fuzz_${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}_fuzz.cpp)
  target_include_directories(zy_fuzz_${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(zy_fuzz_${target} PRIVATE zy_audio)
  target_link_options(zy_fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
# The seeds writer encodes its Ogg seeds with libvorbisenc.
pkg_check_modules(ZY_SEED_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(zy_fuzz_seeds PRIVATE PkgConfig::ZY_SEED_VORBISENC)
