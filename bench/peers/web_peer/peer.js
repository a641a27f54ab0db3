// The survey's behaviour written by hand, for comparison: No jumps at least
// its width to the side when the pointer comes onto it.
(function() {
  var win = document.querySelector('.window');
  var no = document.getElementById('no');
  no.addEventListener('pointerenter', function() {
    var left = no.offsetLeft;
    var x;
    do {
      x = Math.floor(Math.random() * (win.offsetWidth - no.offsetWidth));
    } while (Math.abs(x - left) < no.offsetWidth);
    no.style.top = Math.floor(Math.random() * (win.offsetHeight - no.offsetHeight)) + 'px';
    no.style.left = x + 'px';
  });
  document.getElementById('yes').addEventListener('click', function() {
    document.getElementById('question').style.top = '1000px';
    document.getElementById('verdict').style.top = '40px';
    document.getElementById('yes').style.top = '1000px';
    no.style.top = '1000px';
    document.getElementById('exit').style.top = '136px';
  });
  document.getElementById('yes').focus();
})();
