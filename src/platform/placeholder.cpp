namespace kiv {}
