# The 2D physics runtime is backed by Box2D, linked privately so that no Box2D
# header reaches gameplay code (only platform/physics/box2d/ includes them).
find_package(box2d CONFIG REQUIRED)
target_link_libraries(platform_physics PRIVATE box2d::box2d)
