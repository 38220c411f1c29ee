# The packaged assets live in ${SIDESTRIKE_ASSETS_DIR}, next to the executable.
set(SIDESTRIKE_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)

find_program(LAME_EXECUTABLE lame REQUIRED)

# The effects, synthesised from the sound bank's recipes.
set(SIDESTRIKE_EFFECT_BANK ${CMAKE_SOURCE_DIR}/content/sounds/effects.json)
set(SIDESTRIKE_EFFECT_FILES
    BeatX01.wav BeatB01.wav BeatB02.wav BeatB03.wav BeatB04.wav
    BeatD01.wav BeatD02.wav BeatD03.wav RockRollB.wav RockRollD.wav
    temp.wav TrainWind.wav X_Run.wav AttackL.wav AttackR.wav Drop.wav
    B_Run.wav D_Run.wav Touch1.wav Touch2.wav Warning.wav)
list(TRANSFORM SIDESTRIKE_EFFECT_FILES PREPEND ${SIDESTRIKE_ASSETS_DIR}/
    OUTPUT_VARIABLE SIDESTRIKE_EFFECT_OUTPUTS)
add_custom_command(
    OUTPUT ${SIDESTRIKE_EFFECT_OUTPUTS}
    COMMAND sidestrike-content sound ${SIDESTRIKE_EFFECT_BANK} -o ${SIDESTRIKE_ASSETS_DIR}
    DEPENDS sidestrike-content ${SIDESTRIKE_EFFECT_BANK}
    COMMENT "Synthesising the sound effects"
    VERBATIM)

# The music: synthesised as WAV, then encoded at a constant bit rate without the encoder's info
# frame or loudness analysis, so the same recipe gives the same bytes on every build.
set(SIDESTRIKE_MUSIC_BANK ${CMAKE_SOURCE_DIR}/content/sounds/music.json)
set(SIDESTRIKE_MUSIC_DIR ${CMAKE_BINARY_DIR}/music)
add_custom_command(
    OUTPUT ${SIDESTRIKE_ASSETS_DIR}/Applause.mp3
    COMMAND sidestrike-content sound ${SIDESTRIKE_MUSIC_BANK} -o ${SIDESTRIKE_MUSIC_DIR}
    COMMAND ${LAME_EXECUTABLE} --quiet -m m -b 96 --cbr --noreplaygain -t
        ${SIDESTRIKE_MUSIC_DIR}/Applause.wav ${SIDESTRIKE_ASSETS_DIR}/Applause.mp3
    DEPENDS sidestrike-content ${SIDESTRIKE_MUSIC_BANK}
    COMMENT "Synthesising and encoding the music"
    VERBATIM)

# Sheets, actions, pattern sets, object-type lists, maps and the intro image, compiled from
# content/. The compiler rewrites only files whose bytes change and touches the stamp last.
file(GLOB_RECURSE SIDESTRIKE_CONTENT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/content/*.json)
set(SIDESTRIKE_CONTENT_STAMP ${SIDESTRIKE_ASSETS_DIR}/.content-stamp)
add_custom_command(
    OUTPUT ${SIDESTRIKE_CONTENT_STAMP}
    BYPRODUCTS ${SIDESTRIKE_ASSETS_DIR}/Default~iphone.png
    COMMAND sidestrike-content build ${CMAKE_SOURCE_DIR}/content -o ${SIDESTRIKE_ASSETS_DIR}
    DEPENDS sidestrike-content ${SIDESTRIKE_CONTENT_SOURCES}
    COMMENT "Compiling the content pack"
    VERBATIM)

# Pictures for authors, next to the assets: a preview of every stage and score map, one overview
# sheet of all of them, the fighters' contact sheets and what their attacks hit, redrawn whenever
# the content changes.
set(SIDESTRIKE_PREVIEW_DIR ${CMAKE_BINARY_DIR}/previews)
set(SIDESTRIKE_PLAY_MAPS)
foreach(n RANGE 1 18)
    if(n LESS 10)
        list(APPEND SIDESTRIKE_PLAY_MAPS Stage0${n})
    else()
        list(APPEND SIDESTRIKE_PLAY_MAPS Stage${n})
    endif()
endforeach()
list(APPEND SIDESTRIKE_PLAY_MAPS SCP1 SCP2 SCP3 SCP4 SCP5)
set(SIDESTRIKE_PREVIEWS)
set(SIDESTRIKE_PREVIEW_COMMANDS)
set(SIDESTRIKE_OVERVIEW_MAPS)
foreach(map IN LISTS SIDESTRIKE_PLAY_MAPS)
    list(APPEND SIDESTRIKE_PREVIEWS ${SIDESTRIKE_PREVIEW_DIR}/${map}.png)
    list(APPEND SIDESTRIKE_PREVIEW_COMMANDS COMMAND sidestrike-content preview
        ${SIDESTRIKE_ASSETS_DIR}/${map}.xmm -o ${SIDESTRIKE_PREVIEW_DIR}/${map}.png)
    list(APPEND SIDESTRIKE_OVERVIEW_MAPS ${SIDESTRIKE_ASSETS_DIR}/${map}.xmm)
endforeach()
list(APPEND SIDESTRIKE_PREVIEWS ${SIDESTRIKE_PREVIEW_DIR}/Overview.png
    ${SIDESTRIKE_PREVIEW_DIR}/X.png ${SIDESTRIKE_PREVIEW_DIR}/B.png ${SIDESTRIKE_PREVIEW_DIR}/D.png
    ${SIDESTRIKE_PREVIEW_DIR}/X_attacks.png ${SIDESTRIKE_PREVIEW_DIR}/B_attacks.png
    ${SIDESTRIKE_PREVIEW_DIR}/D_attacks.png)
add_custom_command(
    OUTPUT ${SIDESTRIKE_PREVIEWS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SIDESTRIKE_PREVIEW_DIR}
    ${SIDESTRIKE_PREVIEW_COMMANDS}
    COMMAND sidestrike-content overview ${SIDESTRIKE_OVERVIEW_MAPS}
        -o ${SIDESTRIKE_PREVIEW_DIR}/Overview.png
    COMMAND sidestrike-content sheet ${SIDESTRIKE_ASSETS_DIR}/X.anf -o ${SIDESTRIKE_PREVIEW_DIR}/X.png
    COMMAND sidestrike-content sheet ${SIDESTRIKE_ASSETS_DIR}/B.anf -o ${SIDESTRIKE_PREVIEW_DIR}/B.png
    COMMAND sidestrike-content sheet ${SIDESTRIKE_ASSETS_DIR}/D.anf -o ${SIDESTRIKE_PREVIEW_DIR}/D.png
    COMMAND sidestrike-content attacks ${SIDESTRIKE_ASSETS_DIR}/X.pts
        --target ${SIDESTRIKE_ASSETS_DIR}/B.pts -o ${SIDESTRIKE_PREVIEW_DIR}/X_attacks.png
    COMMAND sidestrike-content attacks ${SIDESTRIKE_ASSETS_DIR}/B.pts
        --target ${SIDESTRIKE_ASSETS_DIR}/X.pts -o ${SIDESTRIKE_PREVIEW_DIR}/B_attacks.png
    COMMAND sidestrike-content attacks ${SIDESTRIKE_ASSETS_DIR}/D.pts
        --target ${SIDESTRIKE_ASSETS_DIR}/X.pts -o ${SIDESTRIKE_PREVIEW_DIR}/D_attacks.png
    DEPENDS sidestrike-content ${SIDESTRIKE_CONTENT_STAMP}
    COMMENT "Drawing the previews of the stages and score maps, their overview, the fighters' contact sheets and their attacks"
    VERBATIM)

add_custom_target(sidestrike_assets ALL DEPENDS
    ${SIDESTRIKE_EFFECT_OUTPUTS} ${SIDESTRIKE_ASSETS_DIR}/Applause.mp3
    ${SIDESTRIKE_CONTENT_STAMP} ${SIDESTRIKE_PREVIEWS})
