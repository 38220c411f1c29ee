# The packaged assets live in ${SIDESTRIKE_ASSETS_DIR}, next to the executable.
set(SIDESTRIKE_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

# Until the content compiler builds the real media, a small generator writes placeholders under
# the exact file names the game loads: the intro image, the 21 effects and the music. The music
# is synthesised as WAV and encoded by lame.
find_package(PNG REQUIRED)
find_program(LAME_EXECUTABLE lame REQUIRED)

file(GLOB SIDESTRIKE_PLACEHOLDER_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/placeholder-assets/*.cpp)
add_executable(sidestrike-placeholder-assets ${SIDESTRIKE_PLACEHOLDER_SOURCES})
target_include_directories(sidestrike-placeholder-assets PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(sidestrike-placeholder-assets PRIVATE sidestrike_options PNG::PNG)
set_target_properties(sidestrike-placeholder-assets PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

set(SIDESTRIKE_PLACEHOLDER_FILES
    Default~iphone.png
    BeatX01.wav BeatB01.wav BeatB02.wav BeatB03.wav BeatB04.wav
    BeatD01.wav BeatD02.wav BeatD03.wav RockRollB.wav RockRollD.wav
    temp.wav TrainWind.wav X_Run.wav AttackL.wav AttackR.wav Drop.wav
    B_Run.wav D_Run.wav Touch1.wav Touch2.wav Warning.wav
    Applause.mp3)
list(TRANSFORM SIDESTRIKE_PLACEHOLDER_FILES PREPEND ${SIDESTRIKE_ASSETS_DIR}/
    OUTPUT_VARIABLE SIDESTRIKE_PLACEHOLDER_OUTPUTS)
set(SIDESTRIKE_APPLAUSE_WAV ${CMAKE_BINARY_DIR}/tools/Applause.wav)

# Constant bit rate without the encoder's info frame or loudness analysis: the same input gives
# the same bytes on every build.
add_custom_command(
    OUTPUT ${SIDESTRIKE_PLACEHOLDER_OUTPUTS}
    COMMAND sidestrike-placeholder-assets ${SIDESTRIKE_ASSETS_DIR} ${SIDESTRIKE_APPLAUSE_WAV}
    COMMAND ${LAME_EXECUTABLE} --quiet -m m -b 96 --cbr --noreplaygain -t
        ${SIDESTRIKE_APPLAUSE_WAV} ${SIDESTRIKE_ASSETS_DIR}/Applause.mp3
    COMMAND ${CMAKE_COMMAND} -E rm -f ${SIDESTRIKE_APPLAUSE_WAV}
    DEPENDS sidestrike-placeholder-assets
    COMMENT "Generating placeholder media in ${SIDESTRIKE_ASSETS_DIR}"
    VERBATIM)
add_custom_target(sidestrike_assets ALL DEPENDS ${SIDESTRIKE_PLACEHOLDER_OUTPUTS})
