// Collects every script error of the page, from the first line on, and
// shows them in the #report-problems box, so a reader (or a test reading the
// page's DOM) sees what went wrong instead of a silently half-drawn page.
(function () {
  'use strict';
  var problems = [];
  function show() {
    var box = document.getElementById('report-problems');
    if (!box) return;
    box.hidden = false;
    box.textContent = 'This page hit ' + problems.length +
        (problems.length === 1 ? ' problem' : ' problems') + ' while drawing: ' + problems.join(' | ');
  }
  function record(text) {
    problems.push(String(text));
    document.documentElement.setAttribute('data-report-problems', String(problems.length));
    show();
  }
  window.VelderanReportProblem = record;
  window.addEventListener('error', function (event) {
    record((event.message || 'error') + (event.filename ? ' (' + event.filename + ':' + event.lineno + ')' : ''));
  });
  window.addEventListener('unhandledrejection', function (event) {
    record('unhandled rejection: ' + (event.reason && event.reason.message ? event.reason.message : event.reason));
  });
  document.addEventListener('securitypolicyviolation', function (event) {
    record('blocked by the page\u2019s security policy: ' + event.violatedDirective + ' ' + event.blockedURI);
  });
  var consoleError = console.error;
  console.error = function () {
    record(Array.prototype.map.call(arguments, String).join(' '));
    return consoleError.apply(console, arguments);
  };
  document.addEventListener('DOMContentLoaded', function () { if (problems.length) show(); });
})();
