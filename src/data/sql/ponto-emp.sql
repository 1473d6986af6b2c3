-- The time-attendance product's database of one company ("emp" + its code):
-- only what the worker import reads.
CREATE TABLE IF NOT EXISTS `arquivo` (
  `des_docto` varchar(13) DEFAULT NULL,
  `nom_user` varchar(40) DEFAULT NULL,
  `memoria` varchar(12) DEFAULT NULL,
  `provisorio` varchar(13) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
