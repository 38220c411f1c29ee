# The packaged assets live in ${SIDESTRIKE_ASSETS_DIR}, next to the executable.
set(SIDESTRIKE_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
add_custom_target(sidestrike_assets)
