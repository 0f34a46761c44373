# The text file round trip through the real editor. The codec and the edit control are
# compiled into the target so that the fuzzer sees them; they stand in for the same objects of
# the platform library.
add_executable(fuzz_text_file fuzz_text_file.cpp
  ${PROJECT_SOURCE_DIR}/platform/TextCodec.cpp
  ${PROJECT_SOURCE_DIR}/platform/Edit.cpp)
target_compile_options(fuzz_text_file PRIVATE ${TESSARIN_FUZZ_FLAGS})
target_link_options(fuzz_text_file PRIVATE ${TESSARIN_FUZZ_FLAGS})
target_link_libraries(fuzz_text_file PRIVATE tessarin_program)
