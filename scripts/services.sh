# Services the test suite talks to; sourced by scripts/test.
# Each start_* exports what the tests need to find its service.

start_services() {
  :
}

stop_services() {
  :
}
